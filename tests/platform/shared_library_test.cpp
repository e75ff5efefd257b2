#include "platform/shared_library.h"

#include <gtest/gtest.h>

namespace tallyroll {
namespace {

// A library or a name that is not there leaves a message naming it, never a crash.
TEST(SharedLibraryTest, AMissingLibraryOrNameIsNamedInTheFailure) {
  SharedLibrary missing("libnothing", "libtallyroll-nothing.so.0");
  int (*function)(int) = nullptr;
  missing.Bind(function, "nothing");
  EXPECT_EQ(function, nullptr);
  EXPECT_EQ(missing.error(), "libnothing (libtallyroll-nothing.so.0) を読み込めません");

  SharedLibrary math("libm", "libm.so.6");
  double (*cosine)(double) = nullptr;
  math.Bind(cosine, "cos");
  ASSERT_EQ(math.error(), "");
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  double (*absent)(double) = nullptr;
  math.Bind(absent, "tallyroll_no_such_function");
  EXPECT_EQ(absent, nullptr);
  EXPECT_EQ(math.error(),
            "libm (libm.so.6) を読み込めません (tallyroll_no_such_function がありません)");
}

}  // namespace
}  // namespace tallyroll
