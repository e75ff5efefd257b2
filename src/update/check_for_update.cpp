#include "update/check_for_update.h"

#include "files/file_names.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/sha256.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "update/version_file.h"

#ifndef TALLYROLL_UPDATE_SITE
#define TALLYROLL_UPDATE_SITE "https://www.numeralia.example/"
#endif

namespace tallyroll {
namespace {

constexpr char kVersionFilePath[] = "app1/VersionN.h";
constexpr char kPackagePath[] = "app1/Tallyroll.cab";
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

std::string RunningProgramPath() {
  const std::string exe = ExecutablePath();
  return exe.empty() ? ProgramFolder() + ProgramName() + ProgramExtension() : exe;
}

// Downloads and checks the package; the path of the checked file, or empty after a failure
// (which leaves no package behind).
std::string DownloadCheckedPackage(const UpdateRequest& request, const std::string& site,
                                   const std::string& digest) {
  if (digest.empty()) return {};
  const std::string url = site + kPackagePath;
  const std::string package = ProgramFilePath(kFileTempName);
  if (!DownloadToFile(url, package, OptionsFor(url, request.download)).ok()) return {};
  if (Sha256FileHex(package).value_or("") != digest) {
    RemoveFile(package);
    return {};
  }
  return package;
}

bool WriteHandOverFile(const std::string& caption, const std::string& package) {
  const std::string path = ProgramFilePath(kFileAppText);
  const std::string lines[] = {
      caption, package, RunningProgramPath(), "500", ProgramFilePath(kFileVersionedProgram), "0"};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  RemoveFile(path);
  return WriteFileAtomically(path, Utf8ToCp932(text));
}

}  // namespace

const char* DefaultUpdateSiteBase() {
  return TALLYROLL_UPDATE_SITE;
}

std::string UpdateSiteBase() {
  std::string site =
      std::string(Trim(GetProfileText(ProgramFilePath(kFileSettings), "update", "site", "")));
  if (site.empty()) site = DefaultUpdateSiteBase();
  if (site.back() != '/') site += '/';
  return site;
}

bool IsTrustedUpdateAddress(const std::string& url) {
  return url.rfind("https://", 0) == 0 || IsLoopbackUrl(url);
}

UpdateCheck LookForUpdate(const UpdateRequest& request) {
  UpdateCheck check;
  check.site = UpdateSiteBase();
  if (!IsTrustedUpdateAddress(check.site)) return check;

  const std::string version_url = check.site + kVersionFilePath;
  const std::string version_path = ProgramFilePath(kFileTempName);
  if (!DownloadToFile(version_url, version_path, OptionsFor(version_url, request.download)).ok()) {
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

bool HandOverUpdate(const UpdateRequest& request, const UpdateCheck& check) {
  // Only a package whose digest the version file gives, and which matches it, is handed over.
  const std::string package = DownloadCheckedPackage(request, check.site, check.digest);
  if (package.empty()) return false;
  if (!WriteHandOverFile(request.window_caption, package) ||
      !StartProgram(ProgramFilePath(kFileUpdateProgram))) {
    // Nothing took the update over: keep the program running rather than end for nothing.
    RemoveFile(ProgramFilePath(kFileAppText));
    RemoveFile(package);
    return false;
  }
  return true;
}

bool OpenSupportPageInBrowser() {
  return OpenUrl(UpdateSiteBase() + kSupportPagePath);
}

}  // namespace tallyroll
