// The save of the 検証 window goes by the name's suffix, whatever its case, and only the last
// part of the name counts: a dot in a folder's name is no suffix.
#include "app/verify_view.h"

#include <gtest/gtest.h>

namespace tallyroll {
namespace {

TEST(VerifyView, TheSaveKindIsTheSuffixOfTheNamesLastPart) {
  const struct {
    const char* path;
    VerifySaveKind kind;
  } cases[] = {
      {"chart.png", VerifySaveKind::kPng},
      {"/home/u/chart.PNG", VerifySaveKind::kPng},
      {"C:\\Users\\u\\v.Svg", VerifySaveKind::kSvg},
      {"table.csv", VerifySaveKind::kCsv},
      {"a.csv.txt", VerifySaveKind::kUnknown},
      {"folder.png/chart", VerifySaveKind::kUnknown},
      {"C:\\out.csv\\chart", VerifySaveKind::kUnknown},
      {"chart", VerifySaveKind::kUnknown},
      {"chart.", VerifySaveKind::kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(VerifySaveKindOf(c.path), c.kind) << c.path;
}

}  // namespace
}  // namespace tallyroll
