/*
 * Fills the libxml2 function table from the shared library, opened at run time. The first LoadXml
 * call does the binding and later calls reuse its outcome, a failure included.
 */
#include "platform/xml_api.h"

#include "platform/shared_library.h"

namespace tallyroll {
namespace {

LoadedApi<XmlApi> Load() {
  LoadedApi<XmlApi> loaded;
  XmlApi& api = loaded.api;
  SharedLibrary library("libxml2", "libxml2.so.2");
  library.Bind(api.init_parser, "xmlInitParser");
  library.Bind(api.set_generic_error_func, "xmlSetGenericErrorFunc");
  library.Bind(api.set_structured_error_func, "xmlSetStructuredErrorFunc");
  library.Bind(api.read_memory, "xmlReadMemory");
  library.Bind(api.doc_get_root_element, "xmlDocGetRootElement");
  library.Bind(api.node_list_get_string, "xmlNodeListGetString");
  library.Bind(api.free_doc, "xmlFreeDoc");
  library.Bind(api.free, "xmlFree");
  // Read after the last Bind, so that it can cover the binds too.
  loaded.error = library.error();
  return loaded;
}

}  // namespace

const XmlApi* LoadXml(std::string* error) {
  static const LoadedApi<XmlApi> loaded = Load();
  return ApiOrFailure(loaded, error);
}

}  // namespace tallyroll
