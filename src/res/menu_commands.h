// Menu and system-menu commands of the main dialog, and the analyses of the 出力 menu: the menu
// (menu_139.cpp), the window's analyses and the command line's `analyze` are all built from
// kMenuAnalyses, so that a new analysis is one entry here.
#pragma once

#include <optional>
#include <string_view>

#include "session/analysis_session.h"

namespace tallyroll {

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

// One analysis of the 出力 menu.
struct MenuAnalysis {
  int command;
  const char* caption;
  const char* cli_name;              // tallyroll-cli analyze NAME
  std::optional<AnalysisKind> kind;  // none for 全探索分析, which writes no work-folder report
  bool separator_after;
};
inline constexpr MenuAnalysis kMenuAnalyses[] = {
    {kCmdPastWinning, "過去当選分析", "past", AnalysisKind::kPastWinning, false},
    {kCmdBestSelection, "最良選択分析", "best", AnalysisKind::kBestSelection, false},
    {kCmdExhaustiveSearch, "全探索分析", "exhaustive", std::nullopt, false},
    {kCmdConsecutive, "連番当選分析", "consecutive", AnalysisKind::kConsecutive, true},
    {kCmdBestDeletion, "最良数字削除分析", "deletion", AnalysisKind::kBestDeletion, true},
};

// The entry of a menu command or of a command-line name; nullptr for anything else.
inline const MenuAnalysis* FindMenuAnalysis(int command) {
  for (const MenuAnalysis& a : kMenuAnalyses) {
    if (a.command == command) return &a;
  }
  return nullptr;
}
inline const MenuAnalysis* FindMenuAnalysis(std::string_view cli_name) {
  for (const MenuAnalysis& a : kMenuAnalyses) {
    if (cli_name == a.cli_name) return &a;
  }
  return nullptr;
}

}  // namespace tallyroll
