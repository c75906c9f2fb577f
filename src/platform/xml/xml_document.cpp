/*
 * Keeps pugixml behind plain handles: a node is a shared pointer to the document plus a raw
 * pointer into it, and its methods wrap that raw pointer in a `pugi::xml_node` for the length of a
 * call. Parse hands out a document only once size, root count and depth have passed. Child and the
 * XPath selections pass the shared pointer on to the nodes they return.
 */
#include "platform/xml/xml_document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <exception>

namespace platform {
namespace {

// Visits every node below `top` in document order with its depth (1 for a child of `top`),
// without recursion, so a deep tree costs no stack.
template <class Visit>
void ForEachDescendant(pugi::xml_node top, Visit visit) {
  int depth = 1;
  pugi::xml_node node = top.first_child();
  while (node) {
    visit(node, depth);
    if (node.first_child()) {
      node = node.first_child();
      ++depth;
      continue;
    }
    // Climbs until a sibling is found. In `<a><b/></a><c/>`, after b it returns to a at depth 1
    // and goes on to c. The test against `top` comes first, or the walk would go on into the
    // siblings of `top`.
    while (node != top && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    node = node == top ? pugi::xml_node() : node.next_sibling();
  }
}

bool IsText(pugi::xml_node node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

}  // namespace

std::string XmlNode::Name() const {
  pugi::xml_node node(node_);
  return node.type() == pugi::node_element ? node.name() : "";
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
  pugi::xml_attribute attribute = pugi::xml_node(node_).attribute(std::string(name).c_str());
  if (!attribute) return std::nullopt;
  return attribute.value();
}

std::string XmlNode::InnerText() const {
  pugi::xml_node node(node_);
  if (IsText(node)) return node.value();
  std::string text;
  ForEachDescendant(node, [&](pugi::xml_node inner, int) {
    if (IsText(inner)) text += inner.value();
  });
  return text;
}

XmlNode XmlNode::Child(std::string_view name) const {
  if (!node_) return {};
  return XmlNode(document_, pugi::xml_node(node_).child(std::string(name).c_str()).internal_object());
}

XmlNode XmlNode::SelectSingleNode(std::string_view xpath) const {
  std::vector<XmlNode> nodes = SelectNodes(xpath);
  return nodes.empty() ? XmlNode() : nodes.front();
}

std::vector<XmlNode> XmlNode::SelectNodes(std::string_view xpath) const {
  std::vector<XmlNode> nodes;
  if (!node_) return nodes;
  try {
    pugi::xpath_node_set found = pugi::xml_node(node_).select_nodes(std::string(xpath).c_str());
    // A node set need not come in document order, and SelectSingleNode relies on it by taking the
    // front.
    found.sort();
    for (const pugi::xpath_node& match : found) {
      // An attribute match has an empty node() and is dropped here.
      if (match.node()) nodes.push_back(XmlNode(document_, match.node().internal_object()));
    }
  } catch (const std::exception&) {
    nodes.clear();  // a bad expression, or one whose result is not a node set
  }
  return nodes;
}

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text) {
  if (text.size() > kMaxBytes) return std::nullopt;
  auto document = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result result =
      document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) return std::nullopt;
  auto children = document->children();
  auto isElement = [](pugi::xml_node node) { return node.type() == pugi::node_element; };
  // load_buffer also accepts several top-level elements, so they are counted here.
  if (std::count_if(children.begin(), children.end(), isElement) != 1) return std::nullopt;
  // The root element counts as depth 1; text and comments do not count.
  int deepest = 0;
  ForEachDescendant(*document, [&](pugi::xml_node node, int depth) {
    if (isElement(node)) deepest = std::max(deepest, depth);
  });
  if (deepest > kMaxDepth) return std::nullopt;
  // Read before the move below, which empties `document`; the order of argument evaluation is not
  // fixed.
  pugi::xml_node_struct* root = document->internal_object();
  return XmlDocument(std::move(document), root);
}

}  // namespace platform
