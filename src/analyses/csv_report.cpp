#include "analyses/csv_report.h"

#include "platform/text.h"

namespace tallyroll {

bool CsvReport::Open(const std::string& path) {
  return file_.Open(path);
}

std::string CsvReport::Encode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 16);
  const std::string cp932 = Utf8ToCp932(text);
  for (char c : cp932) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

void CsvReport::Write(std::string_view text) {
  if (file_.is_open()) file_.Write(Encode(text));
}

bool CsvReport::Close(bool keep) {
  if (!file_.is_open()) return true;
  if (!keep) {
    file_.Discard();
    return true;
  }
  return file_.Commit();
}

}  // namespace tallyroll
