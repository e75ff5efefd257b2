#include "platform/xml_api.h"

namespace tallyroll {

// libxml2 is linked statically here: the table holds its functions.
const XmlApi* LoadXml(std::string*) {
  static const XmlApi api{
      .init_parser = &xmlInitParser,
      .set_generic_error_func = &xmlSetGenericErrorFunc,
      .set_structured_error_func = &xmlSetStructuredErrorFunc,
      .read_memory = &xmlReadMemory,
      .doc_get_root_element = &xmlDocGetRootElement,
      .node_list_get_string = &xmlNodeListGetString,
      .free_doc = &xmlFreeDoc,
      .free = &xmlFree,
  };
  return &api;
}

}  // namespace tallyroll
