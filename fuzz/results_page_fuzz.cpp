// A downloaded result page of any content along the whole path the retrieval takes: the
// clean-up, the XML DOM walk that writes the cell lines, and the records built from them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "retrieval/page_cleanup.h"
#include "retrieval/results_page_parser.h"

namespace {

// Working files of this fuzzing process, in the temporary folder.
const std::string& WorkPrefix() {
  static const std::string prefix = "/tmp/tallyroll-fuzz-page-" + std::to_string(::getpid());
  return prefix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const std::string cleaned_path = WorkPrefix() + ".xml";
  const std::string lines_path = WorkPrefix() + ".txt";
  {
    std::ofstream cleaned(cleaned_path, std::ios::binary | std::ios::trunc);
    cleaned << tallyroll::CleanPage(page);
    if (!cleaned) return 0;
  }
  tallyroll::ResultsPageParser parser;
  if (parser.OpenCellLines(lines_path)) {
    parser.SetSource(cleaned_path);
    parser.ParsePage();
    parser.BuildRecords();
    parser.Destroy();
  }
  // The same bytes read as one line of the cell-lines file.
  tallyroll::ParseCellLine(page);
  std::remove(cleaned_path.c_str());
  std::remove(lines_path.c_str());
  return 0;
}
