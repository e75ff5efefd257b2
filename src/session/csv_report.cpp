#include "session/csv_report.h"

#include "platform/text.h"

namespace tallyroll {

bool CsvReport::Open(const std::string& path) {
  pending_.clear();
  return file_.Open(path);
}

namespace {

// Appends `cp932` with CR before every LF.
void AppendWithCrLf(std::string_view cp932, std::string& bytes) {
  while (!cp932.empty()) {
    const std::size_t lf = cp932.find('\n');
    if (lf == std::string_view::npos) {
      bytes.append(cp932);
      return;
    }
    bytes.append(cp932.substr(0, lf)).append("\r\n");
    cp932.remove_prefix(lf + 1);
  }
}

// Encode, appended to `bytes`.
void EncodeInto(std::string_view text, std::string& bytes) {
  AppendWithCrLf(Utf8ToCp932(text), bytes);
}

// Encoded text is collected up to this size before it is written.
constexpr std::size_t kWriteChunk = 64 * 1024;

}  // namespace

std::string CsvReport::Encode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 64);
  EncodeInto(text, bytes);
  return bytes;
}

void CsvReport::Write(std::string_view text) {
  if (!file_.is_open()) return;
  EncodeInto(text, pending_);
  if (pending_.size() >= kWriteChunk) Flush();
}

void CsvReport::Flush() {
  if (!pending_.empty()) file_.Write(pending_);
  pending_.clear();
}

bool CsvReport::Close(bool keep) {
  if (!file_.is_open()) return true;
  if (!keep) {
    pending_.clear();
    file_.Discard();
    return true;
  }
  Flush();
  return file_.Commit();
}

}  // namespace tallyroll
