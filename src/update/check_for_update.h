// バージョンアップ without a screen: the maker's version file read, and the package downloaded,
// checked against the digest the version file gives and handed over to the update program
// through app.txt. The menu command asks and tells the user (app/update_command).
#pragma once

#include <string>

#include "platform/http.h"

namespace tallyroll {

// What the update needs from the program: the main dialog's caption (line 1 of app.txt) and
// how to download.
struct UpdateRequest {
  std::string window_caption;
  DownloadOptions download;
};

// What the maker's version file says: no answer (or an untrusted site), nothing newer, or a
// newer version with the digest of its package.
enum class UpdateOffer { kFailed, kNoNewVersion, kNewer };
struct UpdateCheck {
  UpdateOffer offer = UpdateOffer::kFailed;
  std::string site;    // the site the version file came from, ending in '/'
  std::string digest;  // SHA-256 of the package, empty when the file names none
};

// The maker's web space, ending in '/': the settings file's [update] site when it names one,
// else the address built into the program.
std::string UpdateSiteBase();
const char* DefaultUpdateSiteBase();

// Downloads are only made from an https address, or from a loopback host.
bool IsTrustedUpdateAddress(const std::string& url);

// Reads the version file of the update site.
UpdateCheck LookForUpdate(const UpdateRequest& request);

// Downloads the package of `check`, checks it against the digest, writes app.txt for the update
// program and starts it. False after any failure, with nothing left behind; the caller then
// keeps the program running.
bool HandOverUpdate(const UpdateRequest& request, const UpdateCheck& check);

// The support page in the desktop's web browser; false when none could be started.
bool OpenSupportPageInBrowser();

}  // namespace tallyroll
