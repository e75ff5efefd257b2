/*
 * Parses XML with libxml2 and copies the result into the program's own node tree. Loading gets the
 * function table, silences the parser once, picks an encoding from the XML declaration and parses
 * the bytes in memory. The builder then copies names, attributes and contents recursively, after
 * which the libxml2 document is freed. Text queries run later on the copy alone.
 */
#include "platform/xmldom.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>

#include "platform/fileio.h"
#include "platform/xml_api.h"

namespace tallyroll {
namespace {

void QuietErrors(void*, const char*, ...) {}
void QuietStructuredErrors(void*, xmlErrorPtr) {}

// Called only once libxml2 is loaded.
void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    const XmlApi& xml = *LoadXml();
    xml.init_parser();
    // Parse errors are an ordinary outcome here (a page that is not XML); keep stderr quiet.
    xml.set_generic_error_func(nullptr, QuietErrors);
    xml.set_structured_error_func(nullptr, QuietStructuredErrors);
  });
}

std::string Lower(std::string text) {
  // Through unsigned char, as std::tolower is undefined for the negative values that bytes above
  // 0x7F can have as char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The encoding named by the XML declaration, lower case; empty when there is none.
std::string DeclaredEncoding(std::string bytes) {
  // A UTF-8 byte order mark may stand before the declaration.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (bytes.compare(0, 5, "<?xml") != 0) return {};
  const std::size_t end = bytes.find("?>");
  if (end > 512) return {};
  if (end == std::string::npos) return {};
  const std::string decl = bytes.substr(0, end);
  std::size_t at = decl.find("encoding");
  if (at == std::string::npos) return {};
  at = decl.find_first_of("\"'", at);
  if (at == std::string::npos) return {};
  // Searches for the same quote character that opened the value: encoding="Shift_JIS" and
  // encoding='Shift_JIS' both give "shift_jis".
  const std::size_t close = decl.find(decl[at], at + 1);
  if (close == std::string::npos) return {};
  return Lower(decl.substr(at + 1, close - at - 1));
}

// Shift_JIS pages are written by Windows programs in code page 932, whose 0x5C is the
// backslash and which holds the vendor extensions; decode them as such.
bool IsShiftJisName(const std::string& name) {
  // Lower case only, to match what DeclaredEncoding returns.
  static const char* const kNames[] = {"shift_jis", "shift-jis", "sjis",        "x-sjis",
                                       "ms_kanji",  "cp932",     "windows-31j", "csshiftjis"};
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char* n) { return name == n; });
}

// libxml2 leaves absent strings null; they become empty here.
std::string Utf8(const xmlChar* text) {
  return text ? reinterpret_cast<const char*>(text) : std::string();
}

std::string QualifiedName(const xmlChar* name, const xmlNs* ns) {
  std::string result = Utf8(name);
  // A default namespace has no prefix, so its elements keep their plain name.
  if (ns && ns->prefix) result = Utf8(ns->prefix) + ":" + result;
  return result;
}

}  // namespace

// Builds our own tree once, so that nothing outside this file sees libxml2.
class XmlTreeBuilder {
 public:
  static std::unique_ptr<XmlNode> Build(const XmlApi& xml, const xmlNode* source) {
    auto node = std::make_unique<XmlNode>();
    switch (source->type) {
      case XML_ELEMENT_NODE:
        node->kind_ = XmlNode::Kind::kElement;
        node->name_ = QualifiedName(source->name, source->ns);
        for (const xmlAttr* a = source->properties; a; a = a->next) {
          XmlAttribute attribute;
          attribute.name = QualifiedName(a->name, a->ns);
          attribute.base_name = Utf8(a->name);
          // The 1 asks for entities in the value to be replaced by their text. The string is a
          // fresh allocation that must go back through libxml2's own deallocator; an empty
          // attribute may give null.
          xmlChar* value = xml.node_list_get_string(source->doc, a->children, 1);
          attribute.text = Utf8(value);
          (*xml.free)(value);
          node->attributes_.push_back(std::move(attribute));
        }
        break;
      case XML_TEXT_NODE:
        node->kind_ = XmlNode::Kind::kText;
        node->name_ = "#text";
        node->content_ = Utf8(source->content);
        break;
      case XML_CDATA_SECTION_NODE:
        node->kind_ = XmlNode::Kind::kCData;
        node->name_ = "#cdata-section";
        node->content_ = Utf8(source->content);
        break;
      case XML_COMMENT_NODE:
        node->kind_ = XmlNode::Kind::kComment;
        node->name_ = "#comment";
        node->content_ = Utf8(source->content);
        break;
      case XML_PI_NODE:
        node->kind_ = XmlNode::Kind::kProcessingInstruction;
        node->name_ = Utf8(source->name);
        node->content_ = Utf8(source->content);
        break;
      default:
        // Entity references stay unexpanded: they add a node without text.
        node->kind_ = XmlNode::Kind::kOther;
        node->name_ = Utf8(source->name);
        // Returns before the child loop, because libxml2 hangs the entity's declaration under a
        // reference as its child.
        return node;
    }
    for (const xmlNode* child = source->children; child; child = child->next) {
      node->children_.push_back(Build(xml, child));
    }
    return node;
  }
};

// Adds text and CDATA in document order. Comments and instructions inside an element add nothing.
void XmlNode::AppendText(std::string& out) const {
  if (kind_ == Kind::kText || kind_ == Kind::kCData) {
    out += content_;
    return;
  }
  if (kind_ != Kind::kElement) return;
  for (const auto& child : children_) child->AppendText(out);
}

// Trims the outer ends only: <a> x <b>y</b><!--z--> </a> gives "x y". A comment or instruction
// asked directly gives its own content.
std::string XmlNode::text() const {
  std::string all;
  if (kind_ == Kind::kElement) {
    AppendText(all);
  } else {
    all = content_;
  }
  const char* kSpace = " \t\r\n";
  const std::size_t first = all.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  const std::size_t last = all.find_last_not_of(kSpace);
  return all.substr(first, last - first + 1);
}

std::unique_ptr<XmlDocument> XmlDocument::LoadFile(const std::string& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return nullptr;
  return LoadBytes(*bytes);
}

std::unique_ptr<XmlDocument> XmlDocument::LoadBytes(const std::string& bytes) {
  const XmlApi* xml = LoadXml();
  if (!xml) return nullptr;
  InitOnce();
  // No network, no DTD loading, no entity substitution: a page can make the parser fetch or
  // expand nothing.
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  const char* encoding = nullptr;
  // 600 bytes are enough: a declaration is accepted only if its "?>" starts by offset 512, after a
  // mark of at most 3 bytes.
  if (IsShiftJisName(DeclaredEncoding(bytes.substr(0, 600)))) {
    encoding = "CP932";
    // Otherwise the name in the declaration could override the CP932 passed in.
    options |= XML_PARSE_IGNORE_ENC;
  }
  // The parser takes the size as an int, so larger input is refused before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  xmlDocPtr doc =
      xml->read_memory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, options);
  if (!doc) return nullptr;
  std::unique_ptr<XmlDocument> result;
  if (const xmlNode* root = xml->doc_get_root_element(doc)) {
    result.reset(new XmlDocument());
    result->root_ = XmlTreeBuilder::Build(*xml, root);
  }
  // Safe to free only now: the tree holds copies of the strings, not pointers into doc.
  xml->free_doc(doc);
  return result;
}

}  // namespace tallyroll
