/*
 * Tests the length, then compares bytes with the ASCII ranges directly, so the locale cannot
 * change the answer.
 */
#include "platform/temporary_files.h"

namespace tallyroll {

bool IsTemporarySuffix(std::string_view text) {
  if (text.size() != 6) return false;
  for (char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

}  // namespace tallyroll
