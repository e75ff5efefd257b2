/*
 * Checks which bytes XmlDocument accepts and what tree it builds from them. A refused page or a
 * missing file gives a null pointer, so each test asserts on the document before walking it. The
 * plain node pointers are taken from the tree and used while the document is still held.
 */
#include "platform/xmldom.h"

#include <gtest/gtest.h>

#include <string>

namespace tallyroll {
namespace {

TEST(XmlDomTest, NamesAttributesTextsAndChildrenInOrder) {
  auto doc = XmlDocument::LoadBytes(
      "<?xml version=\"1.0\"?>\n"
      "<table xmlns:x=\"urn:x\"><tbody>\n"
      "  <tr><th class=\"txtAC vAM\" x:id=\"7\"> 第415回 </th>"
      "<td class=\"txtAR vAM\">2<b>口</b><![CDATA[ & ]]>x</td><!-- note --></tr>\n"
      "</tbody></table>\n");
  ASSERT_NE(doc, nullptr);
  const XmlNode* table = doc->document_element();
  EXPECT_EQ(table->name(), "table");
  const XmlNode* tbody = table->children()[0].get();
  ASSERT_EQ(tbody->name(), "tbody");
  const XmlNode* tr = nullptr;
  // Searching by kind finds the row whether or not the line breaks around it are kept as text
  // nodes.
  for (const auto& child : tbody->children()) {
    if (child->kind() == XmlNode::Kind::kElement) tr = child.get();
  }
  ASSERT_NE(tr, nullptr);
  ASSERT_EQ(tr->children().size(), 3u);
  const XmlNode& th = *tr->children()[0];
  const XmlNode& td = *tr->children()[1];
  EXPECT_EQ(tr->children()[2]->name(), "#comment");

  ASSERT_EQ(th.attributes().size(), 2u);
  EXPECT_EQ(th.attributes()[0].base_name, "class");
  EXPECT_EQ(th.attributes()[0].text, "txtAC vAM");
  // name() keeps the prefix as written, while base_name drops it.
  EXPECT_EQ(th.attributes()[1].name, "x:id");
  EXPECT_EQ(th.attributes()[1].base_name, "id");
  EXPECT_EQ(th.text(), "第415回");
  // The text of all descendants is joined in order: "2", "口", " & " from the CDATA section and
  // "x". Blanks inside stay, while those around the th text above are trimmed.
  EXPECT_EQ(td.text(), "2口 & x");
  EXPECT_EQ(td.children()[0]->name(), "#text");
  EXPECT_EQ(td.children()[1]->name(), "b");
}

TEST(XmlDomTest, ShiftJisDeclarationIsReadAsCodePage932) {
  // 第 (0x91 0xE6), ～ as CP932 writes it (0x81 0x60) and a backslash (0x5C).
  auto doc = XmlDocument::LoadBytes(
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<a>\x91\xe6\x81\x60\\</a>\n");
  ASSERT_NE(doc, nullptr);
  // Code page 932 reads 0x81 0x60 as the fullwidth tilde, where other Shift-JIS tables give the
  // wave dash.
  EXPECT_EQ(doc->document_element()->text(), "第～\\");
}

TEST(XmlDomTest, RefusesWhatIsNotWellFormedXml) {
  const char* const pages[] = {
      "",
      "<html><body><td>&nbsp;</td></body></html>",  // HTML entity XML does not know
      "<table><tr><td colspan=\"5\"><br></td></tr></table>",
      "<a></b>",
      "just text",
      "<?xml version=\"1.0\"?>\n<a>\x91\xe6</a>",  // Shift-JIS bytes without the declaration
  };
  for (const char* page : pages) EXPECT_EQ(XmlDocument::LoadBytes(page), nullptr) << page;
  EXPECT_EQ(XmlDocument::LoadFile("/nonexistent/page.xml"), nullptr);
}

TEST(XmlDomTest, ReachesOutForNothing) {
  // An external entity and an external DTD: neither is read nor expanded.
  auto doc = XmlDocument::LoadBytes(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/evil.dtd\" [\n"
      "<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n"
      "<a>[&secret;]</a>\n");
  ASSERT_NE(doc, nullptr);
  // The document still loads, and the entity adds nothing between the brackets.
  EXPECT_EQ(doc->document_element()->text(), "[]");
}

}  // namespace
}  // namespace tallyroll
