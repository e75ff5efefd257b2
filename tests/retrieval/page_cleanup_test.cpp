/*
 * Pins the clean-up that makes a downloaded results page fit for the XML reader, at three levels:
 * CleanLine on a single line, CleanPage on a whole byte string, CleanPageFile from one file to
 * another. The line cases fix what is rewritten, the page cases fix the line ends.
 */
#include "retrieval/page_cleanup.h"

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

TEST(PageCleanupTest, RewritesOnlyTheExactLines) {
  struct Case {
    const char* line;
    const char* written;  // nullptr: dropped
  };
  // Replacements need the exact line, blanks and case included. The doctype is matched by its
  // start alone, so an "<html>" behind it on the same line goes too.
  const Case cases[] = {
      {"<!DOCTYPE html>", nullptr},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0//EN\" \"x.dtd\"><html>", nullptr},
      {"<!DOCTYP", "<!DOCTYP"},
      {" <!DOCTYPE html>", " <!DOCTYPE html>"},
      {"<!doctype html>", "<!doctype html>"},
      {"<thead>", "<tbody>"},
      {"  <thead>", "  <thead>"},
      {"<thead> ", "<thead> "},
      {"<THEAD>", "<THEAD>"},
      {"<td colspan=\"5\"><br></td>", "<td colspan=\"5\"><br/></td>"},
      {"<td colspan=\"5\"><br></td><td>", "<td colspan=\"5\"><br></td><td>"},
      {"<td class=\"vAM\">&nbsp;</td>", "<td class=\"vAM\"> </td>"},
      {"\t<td class=\"vAM\">&nbsp;</td>", "\t<td class=\"vAM\">&nbsp;</td>"},
      {"", ""},
      {"\x91\xe6\x82\x50\x89\xf1", "\x91\xe6\x82\x50\x89\xf1"},  // CP932 bytes stay as they are
  };
  for (const Case& c : cases) {
    bool dropped = false;
    const std::string written = CleanLine(c.line, dropped);
    EXPECT_EQ(dropped, c.written == nullptr) << c.line;
    if (c.written) {
      EXPECT_EQ(written, c.written) << c.line;
    }
  }
}

TEST(PageCleanupTest, EveryKeptLineEndsWithALineEnd) {
  EXPECT_EQ(CleanPage("<a>\r\n<thead>\n<!DOCTYPE x>\r\n</a>"), "<a>\r\n<tbody>\r\n</a>\r\n");
  EXPECT_EQ(CleanPage("\n\n"), "\r\n\r\n");
  EXPECT_EQ(CleanPage(""), "");
}

TEST(PageCleanupTest, FileIsReplacedAndAMissingSourceFails) {
  TempHome home;
  ASSERT_TRUE(WriteFileAtomically(home.File("miztmp.xml"), "<thead>"));
  ASSERT_TRUE(WriteFileAtomically(home.File("mizuho.xml"), std::string(500, 'x')));
  // The old target is longer than the result, so writing over it without cutting it would leave
  // x's behind "<tbody>".
  ASSERT_TRUE(CleanPageFile(home.File("miztmp.xml"), home.File("mizuho.xml")));
  EXPECT_EQ(ReadFileBytes(home.File("mizuho.xml")).value_or("?"), "<tbody>\r\n");
  EXPECT_FALSE(CleanPageFile(home.File("nothing.xml"), home.File("mizuho.xml")));
}

}  // namespace
}  // namespace tallyroll
