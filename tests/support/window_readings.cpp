/*
 * Collects labelled readings as text in memory, then writes them out in one go if the environment
 * names a file.
 */
#include "support/window_readings.h"

#include <cstdio>
#include <cstdlib>

namespace tallyroll {

void WindowReadings::Text(const std::string& what, const std::string& text) {
  contents_ += what + ": " + text + "\n";
}

void WindowReadings::Rows(const std::string& what, const std::vector<std::string>& rows) {
  contents_ += what + ": " + std::to_string(rows.size()) + " rows\n";
  for (const std::string& row : rows) contents_ += "  " + row + "\n";
}

bool WindowReadings::WriteIfAsked() const {
  const char* path = std::getenv("TALLYROLL_WINDOW_LISTS");
  if (!path || !*path) return true;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(contents_.data(), 1, contents_.size(), file) == contents_.size();
  // fclose comes first so the file is closed even after a short write; its result also reveals
  // failed buffered writes.
  return std::fclose(file) == 0 && written;
}

}  // namespace tallyroll
