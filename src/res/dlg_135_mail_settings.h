// The control identifiers of template 135, the mail settings. Edits 1062 + i for i = 0 server,
// 1 sender address, 2 recipient address, 3 sender name.
#pragma once

namespace tallyroll::mail_settings_ids {

inline constexpr int kServerEdit = 1062;
inline constexpr int kFromEdit = 1063;
inline constexpr int kToEdit = 1064;
inline constexpr int kNameEdit = 1065;
inline constexpr int kPortEdit = 1066;
inline constexpr int kUserEdit = 1067;
inline constexpr int kPasswordEdit = 1068;
inline constexpr int kStartTlsRadio = 1069;
inline constexpr int kTlsRadio = 1070;
inline constexpr int kNoSecurityRadio = 1071;
inline constexpr int kTestButton = 1072;
inline constexpr int kCaFileEdit = 1073;
inline constexpr int kCaFileBrowse = 1074;
inline constexpr int kPasswordCommandEdit = 1075;
inline constexpr int kPasswordLabel = 1076;
inline constexpr int kPasswordCommandLabel = 1077;

}  // namespace tallyroll::mail_settings_ids
