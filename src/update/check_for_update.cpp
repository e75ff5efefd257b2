#include "update/check_for_update.h"

#include <filesystem>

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
  return options;
}

std::string RunningProgramPath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? ProgramFolder() + ProgramName() + ProgramExtension() : exe.string();
}

// Downloads and checks the package; the path of the checked file, or empty after a failure
// (which leaves no package behind).
std::string DownloadCheckedPackage(const UpdateContext& context, const std::string& site,
                                   const std::string& digest) {
  if (digest.empty()) return {};
  const std::string url = site + kPackagePath;
  const std::string package = ProgramFilePath(kFileTempName);
  if (!DownloadToFile(url, package, OptionsFor(url, context.download)).ok()) return {};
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

void CheckForUpdate(const UpdateContext& context) {
  Prompter& prompter = *context.prompter;
  const std::string site = UpdateSiteBase();
  if (!IsTrustedUpdateAddress(site)) {
    prompter.ShowMessage(kUpdateFailedMessage);
    return;
  }

  const std::string version_url = site + kVersionFilePath;
  const std::string version_path = ProgramFilePath(kFileTempName);
  if (!DownloadToFile(version_url, version_path, OptionsFor(version_url, context.download)).ok()) {
    prompter.ShowMessage(kUpdateFailedMessage);
    return;
  }
  const PublishedVersion published =
      ParseVersionFile(Cp932ToUtf8(ReadFileBytes(version_path).value_or("")));
  RemoveFile(version_path);

  if (!IsNewerThanThisProgram(published)) {
    prompter.ShowMessage(kNoNewVersionMessage);
    return;
  }
  if (!prompter.AskYesNo(kAskUpdateQuestion)) return;

  // Only a package whose digest the version file gives, and which matches it, is handed over.
  const std::string package = DownloadCheckedPackage(context, site, published.sha256);
  if (package.empty()) {
    prompter.ShowMessage(kUpdateFailedMessage);
    return;
  }
  if (!WriteHandOverFile(context.window_caption, package) ||
      !StartProgram(ProgramFilePath(kFileUpdateProgram))) {
    // Nothing took the update over: keep the program running rather than end for nothing.
    RemoveFile(ProgramFilePath(kFileAppText));
    RemoveFile(package);
    prompter.ShowMessage(kUpdateFailedMessage);
    return;
  }
  if (context.end_dialog) context.end_dialog(kEndUpdate);
}

void OpenSupportPage(Prompter& prompter) {
  if (!OpenUrl(UpdateSiteBase() + kSupportPagePath)) prompter.ShowMessage(kNoBrowserMessage);
}

}  // namespace tallyroll
