// The CSV report of a running analysis: CP932 text with CR LF line ends, written block by
// block, each block in one write, so that a stopped run leaves whole blocks only.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tallyroll {

class CsvReport {
 public:
  CsvReport() = default;
  ~CsvReport();
  CsvReport(const CsvReport&) = delete;
  CsvReport& operator=(const CsvReport&) = delete;

  // Creates the file, truncating an existing one. False when it cannot be created.
  bool Open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

  // Text in UTF-8 with "\n" line ends; ignored while no report is open.
  void Write(std::string_view text);

  // Text in UTF-8 with "\n" line ends as the bytes of a report: CP932 with CR LF.
  static std::string Encode(std::string_view text);

  // Closes the file (nothing when none is open). False when any write since Open failed, so
  // the caller can refuse to keep an incomplete report.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
};

}  // namespace tallyroll
