// Menu command 32790 バージョンアップ and the About box's こちら: the questions and messages
// around update/, which does the work. When a newer version is published and the user agrees,
// the package is handed over and the main dialog ends with 1032.
#pragma once

#include <functional>
#include <string>

#include "platform/http.h"
#include "platform/prompter.h"

namespace tallyroll {

// What the command needs from the main dialog.
struct UpdateContext {
  std::string window_caption;  // the main dialog's caption, line 1 of app.txt
  Prompter* prompter = nullptr;
  std::function<void(int code)> end_dialog;  // ends the main dialog (kEndUpdate)
  DownloadOptions download;
};

inline constexpr char kUpdateFailedMessage[] = "バージョンアップに失敗しました";
inline constexpr char kNoNewVersionMessage[] = "新しいバージョンは、ありませんでした。";
inline constexpr char kAskUpdateQuestion[] =
    "新しいバージョンがあります。バージョンアップしますか？";
inline constexpr char kNoBrowserMessage[] = "Internet Explorerがみつかりません";

void CheckForUpdate(const UpdateContext& context);

// The support page in the desktop's web browser, or kNoBrowserMessage.
void OpenSupportPage(Prompter& prompter);

}  // namespace tallyroll
