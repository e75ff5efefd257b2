#include "update/check_for_update.h"

#include "files/file_names.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/sha256.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "update/pending_update.h"
#include "update/version_file.h"

#ifndef TALLYROLL_UPDATE_SITE
#define TALLYROLL_UPDATE_SITE "https://www.numeralia.example/"
#endif
// The installer below the update site, for a build whose program updates itself (Windows);
// empty where the system's packages update it.
#ifndef TALLYROLL_UPDATE_INSTALLER
#define TALLYROLL_UPDATE_INSTALLER ""
#endif

namespace tallyroll {
namespace {

constexpr char kVersionFilePath[] = "app1/VersionN.h";
constexpr char kInstallerPath[] = TALLYROLL_UPDATE_INSTALLER;
constexpr char kDownloadPagePath[] = "loto6/download.html";
constexpr char kSupportPagePath[] = "loto6/index.html";

DownloadOptions OptionsFor(const std::string& url, DownloadOptions options) {
  // A redirect must not lead from https to plain http.
  if (url.rfind("https://", 0) == 0) options.https_only = true;
  // The authorities the draw sources trust ([retrieval] cafile) serve the version check too.
  if (options.ca_file.empty()) {
    options.ca_file = std::string(
        Trim(GetProfileText(ProgramFilePath(kFileSettings), "retrieval", "cafile", "", 4096)));
  }
  return options;
}

}  // namespace

const char* DefaultUpdateSiteBase() {
  return TALLYROLL_UPDATE_SITE;
}

std::string UpdateSiteBase() {
  std::string site =
      std::string(Trim(GetProfileText(ProgramFilePath(kFileSettings), "update", "site", "")));
  // A setting that is empty after trimming falls back to the built-in address. This has to come
  // before back(), which needs a non-empty string.
  if (site.empty()) site = DefaultUpdateSiteBase();
  if (site.back() != '/') site += '/';
  return site;
}

bool IsTrustedUpdateAddress(const std::string& url) {
  return url.rfind("https://", 0) == 0 || IsLoopbackUrl(url);
}

UpdateCheck LookForUpdate(const DownloadOptions& download) {
  UpdateCheck check;
  check.site = UpdateSiteBase();
  if (!IsTrustedUpdateAddress(check.site)) return check;

  const std::string version_url = check.site + kVersionFilePath;
  const std::string version_path = ProgramFilePath(kFileTempName);
  if (!DownloadToFile(version_url, version_path, OptionsFor(version_url, download)).ok()) {
    return check;
  }
  const PublishedVersion published =
      ParseVersionFile(Cp932ToUtf8(ReadFileBytes(version_path).value_or("")));
  RemoveFile(version_path);
  check.offer =
      IsNewerThanThisProgram(published) ? UpdateOffer::kNewer : UpdateOffer::kNoNewVersion;
  check.digest = published.sha256;
  return check;
}

bool UpdatesThroughInstaller() {
  return kInstallerPath[0] != '\0';
}

std::string DownloadPageUrl() {
  return UpdateSiteBase() + kDownloadPagePath;
}

bool PrepareInstallerUpdate(const DownloadOptions& download, const UpdateCheck& check) {
  ClearPendingUpdate();
  if (!UpdatesThroughInstaller()) return false;
  // The installer an earlier update left goes whatever happens now.
  const std::string installer = ProgramFolder() + kInstallerFileName;
  if (!RemoveFile(installer)) return false;
  // Only an installer whose digest the version file gives, and which matches it, is kept.
  if (check.digest.empty()) return false;
  const std::string url = check.site + kInstallerPath;
  if (!DownloadToFile(url, installer, OptionsFor(url, download)).ok()) return false;
  if (Sha256FileHex(installer).value_or("") != check.digest) {
    RemoveFile(installer);
    return false;
  }
  SetPendingUpdate({installer, check.digest});
  return true;
}

bool OpenSupportPageInBrowser() {
  return OpenUrl(UpdateSiteBase() + kSupportPagePath);
}

}  // namespace tallyroll
