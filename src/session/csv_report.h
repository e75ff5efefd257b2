// The CSV report of a running analysis: CP932 text with CR LF line ends, written block by
// block into a temporary file beside the report's name and put in place only when the run
// completes, so that a report's name never holds a partial report (nor is written through a
// link standing there).
#pragma once

#include <string>
#include <string_view>

#include "platform/fileio.h"

namespace tallyroll {

class CsvReport {
 public:
  CsvReport() = default;
  CsvReport(const CsvReport&) = delete;
  CsvReport& operator=(const CsvReport&) = delete;

  // Starts the report. False when it cannot be created (the folder is missing or read-only).
  bool Open(const std::string& path);
  bool is_open() const { return file_.is_open(); }
  const std::string& path() const { return file_.path(); }

  // Text in UTF-8 with "\n" line ends; ignored while no report is open. The bytes reach the
  // file in pieces of some size, the rest when it is closed.
  void Write(std::string_view text);

  // Ends the report: with `keep` it replaces whatever stood at its name, else it is thrown
  // away. False when it was to be kept but a write failed, so nothing was put in place.
  bool Close(bool keep = true);

  // Text in UTF-8 with "\n" line ends as the bytes of a report: CP932 with CR LF.
  static std::string Encode(std::string_view text);

 private:
  void Flush();

  AtomicFile file_;
  std::string pending_;  // encoded, not yet written
};

}  // namespace tallyroll
