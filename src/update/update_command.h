// Menu command 32790 バージョンアップ and the About box's こちら: the questions and messages
// around update/check_for_update, which does the work. When a newer version is published and
// the user agrees, its installer is downloaded and checked, and the main dialog ends with 1032;
// the installer starts once the program has ended (update/pending_update.h). Where the
// system's packages install the program, the message names the page with the new version.
#pragma once

#include <functional>
#include <string>

#include "platform/http.h"
#include "platform/prompter.h"

namespace tallyroll {

// What the command needs from the main dialog.
struct UpdateContext {
  Prompter* prompter = nullptr;
  std::function<void(int code)> end_dialog;  // ends the main dialog (kEndUpdate)
  DownloadOptions download;
};

inline constexpr char kUpdateFailedMessage[] = "バージョンアップに失敗しました";
inline constexpr char kNoNewVersionMessage[] = "新しいバージョンは、ありませんでした。";
inline constexpr char kAskUpdateQuestion[] =
    "新しいバージョンがあります。バージョンアップしますか？";
// %s: the download page of the update site.
inline constexpr char kGetNewVersionMessage[] =
    "新しいバージョンがあります。\n%s から新しいパッケージを入手して、入れ替えてください。";
inline constexpr char kNoBrowserMessage[] = "Internet Explorerがみつかりません";

void CheckForUpdate(const UpdateContext& context);

// The support page in the desktop's web browser, or kNoBrowserMessage.
void OpenSupportPage(Prompter& prompter);

}  // namespace tallyroll
