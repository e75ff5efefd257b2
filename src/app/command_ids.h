// Menu and system-menu commands of the main dialog.
#pragma once

namespace tallyroll {

// Numbers by which the main dialog binds its menu handlers. The kCmd values go through OnCommand,
// while kSysCmdAbout is bound with OnSysCommand and so never competes with them. Its 16 has the
// low four bits clear, as Win32 requires of system-menu ids.
inline constexpr int kCmdAbout = 32774;
inline constexpr int kCmdSaveAndExit = 32776;
inline constexpr int kCmdExitWithoutSaving = 32777;
inline constexpr int kCmdMailSettings = 32780;
inline constexpr int kCmdPastWinning = 32781;
inline constexpr int kCmdBestSelection = 32782;
inline constexpr int kCmdConsecutive = 32783;
inline constexpr int kCmdBestDeletion = 32784;
inline constexpr int kCmdFetchResults = 32785;
inline constexpr int kCmdAppearanceCount = 32786;
inline constexpr int kCmdDeleteWorkFiles = 32788;
inline constexpr int kCmdCheckForUpdate = 32790;
inline constexpr int kCmdImportHistory = 32791;
inline constexpr int kCmdExhaustiveSearch = 32800;
inline constexpr int kCmdVerify = 32801;
inline constexpr int kCmdCheckTickets = 32802;
inline constexpr int kCmdHelp = 32803;  // ヘルプ (F1)
inline constexpr int kSysCmdAbout = 16;

}  // namespace tallyroll
