// Collects the draws of cleaned result pages. Each page's table cells of the bank's two cell
// classes are written to the cell-lines file, one line per draw; after the last page every line
// becomes a DrawResult.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "retrieval/draw_result.h"

namespace tallyroll {

class XmlNode;

// Fields of a cell line (numbered from 0 after empty pieces are dropped) and their meaning.
DrawResult ParseCellLine(std::string_view line_utf8);

class ResultsPageParser {
 public:
  ResultsPageParser() = default;
  virtual ~ResultsPageParser();
  ResultsPageParser(const ResultsPageParser&) = delete;
  ResultsPageParser& operator=(const ResultsPageParser&) = delete;

  // Deletes the file at `path` and creates it empty, open for reading and writing.
  bool OpenCellLines(const std::string& path);
  // The cleaned page the next ParsePage reads.
  void SetSource(const std::string& path);
  // Appends the cell lines of the source page. A page that is not XML adds nothing.
  void ParsePage();
  // Reads every cell line from the start, builds the records and closes the file.
  void BuildRecords();
  // A record with that draw number (any one when a draw appears twice), or null.
  const DrawResult* Find(int draw_number) const;
  // Frees the records, calling `per_record` once for each (a caller on the window's thread
  // hands on one pending message there), and closes the file.
  void Destroy(const std::function<void()>& per_record = {});

  int newest_draw_number() const { return newest_draw_number_; }
  const std::vector<std::unique_ptr<DrawResult>>& records() const { return records_; }
  int line_end_flag() const { return line_end_flag_; }

 private:
  void Visit(const XmlNode& node);
  void Append(std::string_view utf8);

  std::string source_;
  int line_end_flag_ = 0;
  std::FILE* cell_lines_ = nullptr;
  int newest_draw_number_ = -1;
  std::vector<std::unique_ptr<DrawResult>> records_;
};

}  // namespace tallyroll
