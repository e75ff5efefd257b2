// A downloaded result page of any content through the clean-up and the XML parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xmldom.h"
#include "retrieval/page_cleanup.h"
#include "retrieval/results_page_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const std::string cleaned = tallyroll::CleanPage(page);
  tallyroll::XmlDocument::LoadBytes(cleaned);
  // The same bytes read as one line of the cell-lines file.
  tallyroll::ParseCellLine(page);
  return 0;
}
