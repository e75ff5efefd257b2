/*
 * Judges a folder or settings file by the owner and mode bits that stat reports: the first check
 * that fails gives the refusal message, and an empty string means no objection.
 */
#include "platform/folder_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/text.h"

namespace tallyroll {
namespace {

std::string Reason(const std::string& what, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  if (st.st_uid != ::geteuid() && st.st_uid != 0) {
    return Format(
        "%s %s は他のユーザー (uid %u) のものなので使いません。"
        "自分のフォルダを --home で指定してください。",
        what.c_str(), path.c_str(), static_cast<unsigned>(st.st_uid));
  }
  // Either bit is enough: mode 0775 is refused for its group bit, 0755 passes.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return Format(
        "%s %s はグループや他のユーザーも書き込めるので使いません "
        "(chmod go-w %s で直せます)。",
        what.c_str(), path.c_str(), path.c_str());
  }
  return {};
}

}  // namespace

std::string UntrustedFolderReason(const std::string& folder) {
  return Reason("プログラムフォルダ", folder);
}

std::string UntrustedSettingsReason(const std::string& path) {
  return Reason("設定ファイル", path);
}

}  // namespace tallyroll
