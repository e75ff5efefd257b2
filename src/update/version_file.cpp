/*
 * Reads the published version text and compares it with the running program. ParseVersionFile cuts
 * each line with Pieces and fills a PublishedVersion by key, passing the package digest through
 * Digest; IsNewerThanThisProgram sets the numbers against the program's own constants.
 */
#include "update/version_file.h"

#include <cctype>
#include <vector>

#include "files/file_names.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// The pieces are views into the line and hold only as long as its text does.
std::vector<std::string_view> Pieces(std::string_view line) {
  std::vector<std::string_view> pieces;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Trailing blanks leave i equal to start; without this test they would add an empty piece.
    if (i > start) pieces.push_back(line.substr(start, i - start));
  }
  return pieces;
}

std::string Digest(std::string_view value) {
  // SHA-256 has 32 bytes, hence 64 hex digits. Any other value becomes empty, which later stops
  // the package download.
  if (value.size() != 64) return {};
  std::string hex;
  for (char c : value) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return hex;
}

}  // namespace

PublishedVersion ParseVersionFile(std::string_view text) {
  PublishedVersion published;
  for (std::string_view line : SplitLines(text)) {
    const std::vector<std::string_view> pieces = Pieces(line);
    // "#define STR_BUILD 7" gives the key STR_BUILD and the value 7. Pieces after the third are
    // ignored, and a repeated key overwrites the earlier value.
    if (pieces.size() < 3) continue;
    const std::string_view key = pieces[1], value = pieces[2];
    if (key == "STR_VERSION") {
      published.version = LeadingNumber(value);
    } else if (key == "STR_BUILD") {
      published.build = LeadingNumber(value);
    } else if (key == "STR_SUB_BUILD") {
      published.sub_build = LeadingNumber(value);
    } else if (key == "STR_SHA256") {
      published.sha256 = Digest(value);
    }
  }
  return published;
}

bool IsNewerThanThisProgram(const PublishedVersion& p) {
  return p.version > kVersion || p.build > kBuild || p.sub_build > kSubBuild;
}

}  // namespace tallyroll
