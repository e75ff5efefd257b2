// The libxml2 functions the XML reader calls, in one table bound on first use: on the POSIX side
// the library is opened at run time (xml_api.cpp), on Windows the statically linked functions
// are bound directly (windows/xml_api.cpp).
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

namespace tallyroll {

struct XmlApi {
  decltype(&::xmlInitParser) init_parser;
  decltype(&::xmlSetGenericErrorFunc) set_generic_error_func;
  decltype(&::xmlSetStructuredErrorFunc) set_structured_error_func;
  decltype(&::xmlReadMemory) read_memory;
  decltype(&::xmlDocGetRootElement) doc_get_root_element;
  decltype(&::xmlNodeListGetString) node_list_get_string;
  decltype(&::xmlFreeDoc) free_doc;
  // libxml2's deallocator is a variable the library may set; it is read at each call.
  xmlFreeFunc* free;
};

// The table, loaded once (thread-safe); nullptr when libxml2 cannot be loaded, and then `error`
// (when given) says so.
const XmlApi* LoadXml(std::string* error = nullptr);

}  // namespace tallyroll
