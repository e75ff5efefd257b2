// A read-only XML document object model: node names, attributes with base names and texts,
// node texts and children in document order. The parser is strict XML and never reaches out:
// no network, no external DTD or entities, entity references are not expanded.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tallyroll {

struct XmlAttribute {
  std::string name;       // qualified name, "xml:lang"
  std::string base_name;  // without the prefix, "lang"
  std::string text;       // the value, UTF-8
};

class XmlTreeBuilder;

class XmlNode {
 public:
  enum class Kind { kElement, kText, kCData, kComment, kProcessingInstruction, kOther };

  Kind kind() const { return kind_; }
  // Elements give their qualified name; text "#text", CDATA "#cdata-section", comments
  // "#comment"; processing instructions their target.
  const std::string& name() const { return name_; }
  const std::vector<XmlAttribute>& attributes() const { return attributes_; }
  const std::vector<std::unique_ptr<XmlNode>>& children() const { return children_; }
  // The text of the node and its descendants, in document order, with leading and trailing
  // white space removed (UTF-8).
  std::string text() const;

 private:
  friend class XmlTreeBuilder;
  void AppendText(std::string& out) const;

  Kind kind_ = Kind::kOther;
  std::string name_;
  std::string content_;  // text, CDATA, comment and instruction nodes
  std::vector<XmlAttribute> attributes_;
  std::vector<std::unique_ptr<XmlNode>> children_;
};

class XmlDocument {
 public:
  // Parses the file; nullptr when it cannot be read or is not well-formed XML. A document that
  // declares Shift_JIS is read as CP932, where 0x5C is the backslash.
  static std::unique_ptr<XmlDocument> LoadFile(const std::string& path);
  static std::unique_ptr<XmlDocument> LoadBytes(const std::string& bytes);

  // The root element; never null for a loaded document.
  const XmlNode* document_element() const { return root_.get(); }

 private:
  std::unique_ptr<XmlNode> root_;
};

}  // namespace tallyroll
