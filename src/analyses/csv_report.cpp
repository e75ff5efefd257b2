#include "analyses/csv_report.h"

#include "platform/text.h"

namespace tallyroll {

CsvReport::~CsvReport() {
  Close();
}

bool CsvReport::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  path_ = path;
  failed_ = false;
  return file_ != nullptr;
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
  if (!file_) return;
  const std::string bytes = Encode(text);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fflush(file_) != 0) {
    failed_ = true;
  }
}

bool CsvReport::Close() {
  if (!file_) return true;
  const bool ok = std::fclose(file_) == 0 && !failed_;
  file_ = nullptr;
  return ok;
}

}  // namespace tallyroll
