// The maker's version file: lines "<anything> <key> <value>"; the keys STR_VERSION, STR_BUILD
// and STR_SUB_BUILD give the published version, STR_SHA256 the digest of the update package.
#pragma once

#include <string>
#include <string_view>

namespace tallyroll {

struct PublishedVersion {
  double version = 0.0;
  double build = 0.0;
  double sub_build = 0.0;
  std::string sha256;  // 64 lower-case hex digits, empty when the file gives none (or a bad one)
};

// Lines with fewer than three pieces set nothing; a key the file does not give stays 0.
PublishedVersion ParseVersionFile(std::string_view text);

// Newer when any one number is greater than the program's own (1.0, 6, 0), each on its own.
bool IsNewerThanThisProgram(const PublishedVersion& published);

}  // namespace tallyroll
