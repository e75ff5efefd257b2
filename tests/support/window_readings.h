// What a window test read off its controls after each step, kept so that the windows of two
// systems can be compared: both write it to the file TALLYROLL_WINDOW_LISTS names.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

class WindowReadings {
 public:
  void Text(const std::string& what, const std::string& text);
  void Rows(const std::string& what, const std::vector<std::string>& rows);
  const std::string& contents() const { return contents_; }
  // Writes the readings to the file TALLYROLL_WINDOW_LISTS names; nothing when it is unset.
  // False when the file cannot be written.
  bool WriteIfAsked() const;

 private:
  std::string contents_;
};

}  // namespace tallyroll
