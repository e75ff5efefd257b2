// バージョンアップ without a screen: the maker's version file read and, where the program comes
// with an installer of its own (Windows), the installer downloaded, checked against the digest
// the version file gives and kept to be started when the program has ended
// (update/pending_update.h). Where the system's packages install the program, nothing is
// downloaded or started: the user is told where the new version is. The menu command asks and
// tells the user (update/update_command.h).
#pragma once

#include <string>

#include "platform/http.h"

namespace tallyroll {

// What the maker's version file says: no answer (or an untrusted site), nothing newer, or a
// newer version with the digest of its installer.
enum class UpdateOffer { kFailed, kNoNewVersion, kNewer };
struct UpdateCheck {
  UpdateOffer offer = UpdateOffer::kFailed;
  std::string site;    // the site the version file came from, ending in '/'
  std::string digest;  // SHA-256 of the installer, empty when the file names none
};

// The maker's web space, ending in '/': the settings file's [update] site when it names one,
// else the address built into the program.
std::string UpdateSiteBase();
const char* DefaultUpdateSiteBase();

// Downloads are only made from an https address, or from a loopback host.
bool IsTrustedUpdateAddress(const std::string& url);

// Reads the version file of the update site.
UpdateCheck LookForUpdate(const DownloadOptions& download);

// True where a newer version is the installer below the update site, which the program
// downloads and starts; false where the system's packages bring it.
bool UpdatesThroughInstaller();
// The page of the update site that offers every version for download.
std::string DownloadPageUrl();
// The installer's name in the program folder while it waits for the program to end.
inline constexpr char kInstallerFileName[] = "tallyroll-setup.exe";

// Downloads the installer of `check` into the program folder, checks it against the digest and
// makes it the pending update. False after any failure (or where there is no installer), with
// nothing left behind; the caller then keeps the program running.
bool PrepareInstallerUpdate(const DownloadOptions& download, const UpdateCheck& check);

// The support page in the desktop's web browser; false when none could be started.
bool OpenSupportPageInBrowser();

}  // namespace tallyroll
