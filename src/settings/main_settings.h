// The main dialog's own keys in the settings file: mail texts, the three parameters, the
// display options and the 43 position states.
#pragma once

#include <array>
#include <string>

namespace tallyroll {

struct MainSettings {
  // "mail": SMTP server, sender address, recipient address, sender name.
  std::string server, from_address, to_address, sender_name;
  // "mail" as well: "port", "security", "user", "password-command", "cafile" (never a password).
  std::string mail_port, mail_security, mail_user, password_command, ca_file;
  // "expectation" (keys range, count, prev): texts of the edits 1066, 1062 and 1064.
  std::string range, count, base;
  // "option" (keys Optimize, MinValue1..3, EfectSuuretu): check boxes 1068, 1069, 1070, 1073
  // and the push-like 1072.
  int same_row_filter = 0, reversed_order = 0, consecutive_row_filter = 0, winning_only = 0,
      arrow_marks = 0;
  // "expectation" select1..select43: selection states of the rows of list 1021.
  std::array<int, 43> positions{};
  // "window": place, size and maximised state of the main window and its last tab. Written
  // only once a window has been shown (width 0: never), so a headless run leaves them out.
  int window_x = 0, window_y = 0, window_width = 0, window_height = 0, window_maximized = 0;
  int main_tab = 0;
};

// Puts the defaults in, then reads every key that is present. Values that read "None" (texts)
// or -32768 (integers) count as missing; texts are cut to 1023 bytes.
void LoadMainSettings(const std::string& ini_path, MainSettings& settings);

// Writes every key, creating file and sections as needed.
void SaveMainSettings(const std::string& ini_path, const MainSettings& settings);
// Writes only where the window stands: Left, Top, Width, Height and Maximized of [window].
void SaveWindowPlace(const std::string& ini_path, const MainSettings& settings);

}  // namespace tallyroll
