/*
 * Checks how the text of a version file becomes numbers and a digest, and when those numbers count
 * as newer than the running program. The cases are whole file texts, so parsing and comparison are
 * tested together.
 */
#include "update/version_file.h"

#include <gtest/gtest.h>

namespace tallyroll {
namespace {

constexpr char kDigest[] = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// One larger number is enough: build 5 with sub-build 1 counts as newer although build 6 does not.
// A number the file leaves unset cannot make it newer, as the empty text shows. The expected
// values are tied to this program's own version numbers and have to follow when those change.
TEST(VersionFileTest, ComparesEachNumberOnItsOwn) {
  struct Case {
    const char* file;
    bool newer;
  };
  const Case cases[] = {
      {"#define STR_VERSION 1.0\n#define STR_BUILD 6\n#define STR_SUB_BUILD 0\n", false},
      {"#define STR_BUILD 7\n", true},
      {"#define STR_VERSION 1.1\n", true},
      {"#define STR_BUILD 5\r\n#define STR_SUB_BUILD 1\r\n", true},  // no further ordering
      {"#define STR_VERSION 0.9\n#define STR_BUILD 6\n", false},
      {"", false},
      {"#define STR_BUILD\n\n STR_BUILD 9\n", false},  // fewer than three pieces set nothing
      {"x\tSTR_BUILD\t\t7 trailing\n", true},          // tabs separate pieces too
      {"#define STR_BUILD 7abc\n", true},              // leading number of the value
      {"#define STR_BUILD \"7\"\n", false},
      {"#define str_build 7\n", false},                       // keys are case-sensitive
      {"#define STR_BUILD 7\n#define STR_BUILD 6\n", false},  // the last line wins
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNewerThanThisProgram(ParseVersionFile(c.file)), c.newer) << c.file;
  }
}

TEST(VersionFileTest, ReadsTheValuesAndAWellFormedDigest) {
  // The digest mixes upper and lower case, and must compare equal to the lower-case kDigest.
  const PublishedVersion p = ParseVersionFile(
      std::string("#define STR_VERSION 1.25\n#define STR_BUILD 12\n#define STR_SUB_BUILD 3\n"
                  "#define STR_SHA256 ") +
      "0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789ABCDEF\n");
  EXPECT_DOUBLE_EQ(p.version, 1.25);
  EXPECT_DOUBLE_EQ(p.build, 12);
  EXPECT_DOUBLE_EQ(p.sub_build, 3);
  EXPECT_EQ(p.sha256, kDigest);

  // One digit short, one digit too many, and the right length with a letter that is not
  // hexadecimal: each must leave the digest empty.
  for (const std::string& bad : {std::string(kDigest).substr(1), std::string(kDigest) + "0",
                                 "g" + std::string(kDigest).substr(1)}) {
    EXPECT_EQ(ParseVersionFile("#define STR_SHA256 " + bad).sha256, "") << bad;
  }
}

}  // namespace
}  // namespace tallyroll
