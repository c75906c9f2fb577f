/*
 * Checks parsing a small feed, selecting nodes with XPath and reading their attributes and text.
 * Failed lookups must come back as invalid nodes or empty lists that can still be queried, while
 * an unacceptable text yields no document at all. Feed supplies the shared sample, and the later
 * tests build their own texts for node lifetime, size and depth limits, and entity handling.
 */
#include "platform/xml/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// The title mixes a nested element, an entity and CDATA, and the three games have an id, no id,
// and an id without content.
constexpr const char* kFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<notification>
  <game id="Markwell">
    <startDate>2017-06-01 00:00:00</startDate>
    <title>Novidades <b>da</b> semana &amp; mais<![CDATA[ <já>]]></title>
    <item><image>http://x/1.png</image><link>http://x/1</link></item>
    <item><image>http://x/2.png</image></item>
  </game>
  <game><title>sem id</title></game>
  <game id="outro"/>
</notification>)";

// Uses EXPECT because ASSERT cannot leave a function that returns a value; the fallback document
// lets the caller go on after a failure.
XmlDocument Feed() {
  auto document = XmlDocument::Parse(kFeed);
  EXPECT_TRUE(document);
  return document.value_or(*XmlDocument::Parse("<empty/>"));
}

// A node without an id still takes a place in the list, so order and count can be checked
// together.
std::vector<std::string> Ids(const std::vector<XmlNode>& nodes) {
  std::vector<std::string> ids;
  for (const XmlNode& node : nodes) ids.push_back(node.Attribute("id").value_or("(none)"));
  return ids;
}

TEST(XmlDocument, SelectsTheRootAndItsChildrenInOrder) {
  XmlDocument feed = Feed();
  XmlNode root = feed.SelectSingleNode("notification");
  ASSERT_TRUE(root.Valid());
  EXPECT_EQ(root.Name(), "notification");
  EXPECT_EQ(Ids(root.SelectNodes("game")), (std::vector<std::string>{"Markwell", "(none)", "outro"}));
  EXPECT_EQ(Ids(feed.SelectNodes("//game[@id]")), (std::vector<std::string>{"Markwell", "outro"}));
  // XPath positions start at 1, so this is the game without an id.
  EXPECT_EQ(root.SelectSingleNode("game[2]/title").InnerText(), "sem id");
}

TEST(XmlDocument, ReadsAttributesChildrenAndInnerText) {
  // The document is a temporary that is gone after this line; the node itself keeps the content
  // alive.
  XmlNode game = Feed().SelectSingleNode("/notification/game");
  EXPECT_EQ(game.Attribute("id"), "Markwell");
  EXPECT_EQ(game.Attribute("ID"), std::nullopt) << "names are case-sensitive";
  EXPECT_EQ(game.Child("startDate").InnerText(), "2017-06-01 00:00:00");
  // Text of nested elements is joined in, "&amp;" is decoded, and the CDATA part stays literal,
  // brackets included.
  EXPECT_EQ(game.Child("title").InnerText(), "Novidades da semana & mais <já>");
  std::vector<XmlNode> items = game.SelectNodes("item");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Child("link").InnerText(), "http://x/1");
  EXPECT_FALSE(items[1].Child("link").Valid());
}

TEST(XmlDocument, MissingNodesAndBadExpressionsGiveEmptyResults) {
  XmlDocument feed = Feed();
  XmlNode missing = feed.SelectSingleNode("notification/nothing");
  EXPECT_FALSE(missing.Valid());
  EXPECT_FALSE(missing.Child("x").Valid());
  EXPECT_EQ(missing.Attribute("id"), std::nullopt);
  EXPECT_EQ(missing.InnerText(), "");
  EXPECT_TRUE(missing.SelectNodes("*").empty());
  // Some of these are malformed. Others are valid XPath but yield a number or attributes rather
  // than elements, and they too must give nothing.
  for (const char* xpath : {"", "game[", "///", "count(//game)", "//game/@id", "unknown-function()"}) {
    EXPECT_TRUE(feed.SelectNodes(xpath).empty()) << xpath;
    EXPECT_FALSE(feed.SelectSingleNode(xpath).Valid()) << xpath;
  }
}

TEST(XmlDocument, NodesKeepTheirDocumentAlive) {
  XmlNode title = XmlDocument::Parse("<a><title>t</title></a>")->SelectSingleNode("a/title");
  EXPECT_EQ(title.InnerText(), "t");
}

// Nested(2) gives "<a><a></a></a>".
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

// Besides malformed texts, this covers two roots, a declaration without a root, and both limits.
// In the last case the content alone fills kMaxBytes, so the tags push it over.
TEST(XmlDocument, RefusesTextsThatAreNotSmallWellFormedXml) {
  const std::string cases[] = {
      "",
      "not xml",
      "<a><b></a>",
      "<a/><b/>",
      "<?xml version=\"1.0\"?>",
      Nested(XmlDocument::kMaxDepth + 1),
      Nested(100000),
      "<a>" + std::string(XmlDocument::kMaxBytes, 'x') + "</a>",
  };
  for (const std::string& text : cases) EXPECT_FALSE(XmlDocument::Parse(text)) << text.substr(0, 40);
  // The depth limit is inclusive.
  EXPECT_TRUE(XmlDocument::Parse(Nested(XmlDocument::kMaxDepth)));
}

TEST(XmlDocument, NeverExpandsDeclaredEntities) {
  // Each of the nine levels repeats the one before it ten times, so full expansion would produce
  // 10^9 copies of "lol", about 3 GB.
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
    // The first level refers to plain "lol", which has no number.
    for (int j = 0; j < 10; ++j) laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    laughs += "\">\n";
  }
  laughs += "]>\n<lolz>&lol9;</lolz>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><a>&xxe;</a>";

  for (const std::string& text : {laughs, external}) {
    auto document = XmlDocument::Parse(text);
    if (!document) continue;  // refusing is as good as not expanding
    std::string inner = document->SelectSingleNode("*").InnerText();
    // Leaves room for an unexpanded reference such as "&lol9;" but not for even one expanded
    // level, which takes 30 characters.
    EXPECT_LT(inner.size(), 16u) << inner;
    EXPECT_EQ(inner.find("root:"), std::string::npos);
  }
}

}  // namespace
}  // namespace platform
