#pragma once
// Reading XML documents and selecting their nodes with XPath.
//
//   auto feed = XmlDocument::Parse(body);                // std::nullopt: not readable XML
//   if (!feed) return;
//   XmlNode root = feed->SelectSingleNode("notification");
//   for (const XmlNode& game : root.SelectNodes("game")) {
//     std::optional<std::string> id = game.Attribute("id");
//     XmlNode start = game.Child("startDate");          // !start.Valid() when missing
//     std::string text = start.InnerText();
//   }
//
// Contract:
// - A node shares ownership of its document: it stays readable however long it is kept.
// - Every operation on an invalid node gives an invalid node, an empty list, empty text or
//   std::nullopt. A bad XPath expression gives the same empty results; nothing throws.
// - Parse refuses texts over kMaxBytes and elements nested deeper than kMaxDepth. Entities
//   other than the five predefined ones and character references are never expanded, and
//   DOCTYPE declarations are skipped, so no text can make the document grow.
// - Names are case-sensitive. XPath results that are attributes or values are left out.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace platform {

class XmlNode {
 public:
  XmlNode() = default;

  bool Valid() const { return node_ != nullptr; }
  // The element's name; empty for the document itself and for text.
  std::string Name() const;
  std::optional<std::string> Attribute(std::string_view name) const;
  // All the text inside, concatenated in document order.
  std::string InnerText() const;
  // The first child element with this name.
  XmlNode Child(std::string_view name) const;

  // XPath relative to this node; the first match in document order.
  XmlNode SelectSingleNode(std::string_view xpath) const;
  // XPath relative to this node; all matches in document order.
  std::vector<XmlNode> SelectNodes(std::string_view xpath) const;

 protected:
  XmlNode(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
      : document_(std::move(document)), node_(node) {}

 private:
  std::shared_ptr<const pugi::xml_document> document_;
  pugi::xml_node_struct* node_ = nullptr;
};

// The document node: select "notification" from it to reach the root element.
class XmlDocument : public XmlNode {
 public:
  static constexpr size_t kMaxBytes = 4 * 1024 * 1024;
  static constexpr int kMaxDepth = 256;

  // UTF-8 text; std::nullopt when it is not well-formed XML with one root element, or too big.
  static std::optional<XmlDocument> Parse(std::string_view text);

 private:
  using XmlNode::XmlNode;
};

}  // namespace platform
