/*
 * Builds the main menu once, on the first call of MainMenu, and hands out that same object
 * afterwards. The output submenu comes from kMenuAnalyses, while the other entries are written out
 * here.
 */
#include "res/menu_commands.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

// 出力: the analyses, then 一時ファイル削除.
std::vector<MenuItem> OutputItems() {
  std::vector<MenuItem> items;
  for (const MenuAnalysis& a : kMenuAnalyses) {
    items.push_back({a.caption, a.command, {}});
    // An entry with an empty caption and command 0 is a separator. The present table gives five
    // analyses and two separators, so the submenu ends up with eight entries.
    if (a.separator_after) items.push_back({"", 0, {}});
  }
  items.push_back({"一時ファイル削除", kCmdDeleteWorkFiles, {}});
  return items;
}

}  // namespace

const MenuTemplate& MainMenu() {
  // Submenu heads also carry command 0, but with a caption and children.
  static const MenuTemplate menu{
      139,
      {
          {"出現回数", kCmdAppearanceCount, {}},
          {"出力", 0, OutputItems()},
          {"その他",
           0,
           {{"最新データ取得", kCmdFetchResults, {}},
            {"CSVファイルから取込...", kCmdImportHistory, {}},
            {"メール設定", kCmdMailSettings, {}},
            {"バージョンアップ", kCmdCheckForUpdate, {}},
            {"", 0, {}},
            {"購入番号の当選確認...", kCmdCheckTickets, {}},
            {"検証...", kCmdVerify, {}},
            {"", 0, {}},
            {"ヘルプ", kCmdHelp, {}},
            {"Numeraliaについて", kCmdAbout, {}}}},
          {"終了",
           0,
           {{"保存せずに終了", kCmdExitWithoutSaving, {}}, {"保存して終了", kCmdSaveAndExit, {}}}},
      }};
  return menu;
}

}  // namespace tallyroll
