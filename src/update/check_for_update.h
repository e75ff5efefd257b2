// バージョンアップ: reads the maker's version file and, when a newer version is published and
// the user agrees, downloads the package, checks it against the digest the version file gives,
// writes app.txt for the update program, starts it and ends the main dialog with 1032.
#pragma once

#include <functional>
#include <string>

#include "platform/http.h"
#include "platform/prompter.h"

namespace tallyroll {

// What the update needs from the main dialog.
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

// The maker's web space, ending in '/': the settings file's [update] site when it names one,
// else the address built into the program.
std::string UpdateSiteBase();
const char* DefaultUpdateSiteBase();

// Downloads are only made from an https address, or from a loopback host.
bool IsTrustedUpdateAddress(const std::string& url);

// Menu command 32790.
void CheckForUpdate(const UpdateContext& context);

// The About box's button こちら: the support page in the desktop's web browser.
void OpenSupportPage(Prompter& prompter);

}  // namespace tallyroll
