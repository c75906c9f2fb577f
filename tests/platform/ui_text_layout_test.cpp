#include <gtest/gtest.h>

#include <string>

#include "platform/ui/label.h"
#include "platform/ui/text_layout.h"

using namespace platform;

namespace {

// Every character (not byte) is 0.6 of the pixel size wide, bold ones 0.7.
float FakeWidth(std::string_view text, int size, bool bold) {
  size_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return float(characters) * size * (bold ? 0.7f : 0.6f);
}

struct Shown {
  std::vector<std::string> lines;
  TextLayout layout;
};

Shown Lay(const Label& label, Vec2 box) {
  Shown shown;
  shown.layout = LayOutText(label, box, 1, FakeWidth);
  float lastTop = -1;
  for (const auto& run : shown.layout.runs) {
    if (run.lineTop != lastTop) shown.lines.emplace_back();
    lastTop = run.lineTop;
    shown.lines.back() += run.text;
  }
  for (auto& line : shown.lines)
    while (!line.empty() && line.back() == ' ') line.pop_back();
  return shown;
}


TEST(TextLayout, WrapsThenShrinksThenCutsWithAnEllipsis) {
  struct Case {
    const char* text;
    bool wrap;
    float minSize;
    Vec2 box;
    std::vector<std::string> lines;
    int pixelSize;
    bool truncated;
  } cases[] = {
      {"Ana", false, 14, {200, 30}, {"Ana"}, 20, false},
      {"um dois tres", true, 14, {100, 60}, {"um dois", "tres"}, 20, false},
      // Too wide for one line at 20: shrinks rather than cuts while the floor allows.
      {"Conceição Aparecida", false, 14, {200, 30}, {"Conceição Aparecida"}, 17, false},
      // At the floor it still does not fit: the end goes, an ellipsis says so.
      {"Conceição Aparecida dos Santos", false, 14, {200, 28}, {"Conceição Aparecida do…"}, 14, true},
      // More lines than the box holds at the floor: the last one shown ends in an ellipsis.
      {"um dois tres quatro cinco seis", true, 20, {100, 50}, {"um dois", "tres…"}, 20, true},
      {"um\ndois", false, 20, {200, 60}, {"um", "dois"}, 20, false},
      // One line cannot hold it even at the floor, but the box has room for two.
      {"Conceição Aparecida dos Santos", false, 14, {200, 40}, {"Conceição Aparecida", "dos Santos"}, 17, false},
      {"", true, 14, {100, 30}, {}, 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Label label(c.text, 20);
    label.SetWrap(c.wrap);
    label.SetShrinkToFit(c.minSize);
    auto shown = Lay(label, c.box);
    EXPECT_EQ(shown.lines, c.lines);
    EXPECT_EQ(shown.layout.pixelSize, c.pixelSize);
    EXPECT_EQ(shown.layout.truncated, c.truncated);
    EXPECT_TRUE(shown.layout.FitsIn(c.box));
  }
}

TEST(TextLayout, AWordIsNeverSplitWhereItsMarkupChanges) {
  // "E-mail." is one word: with room for "E-mail" but not for its full stop, the two move to
  // the next line together instead of the full stop wrapping alone.
  Label label("Preencha o campo <b>E-mail</b>.", 20);
  label.SetMarkup(true);
  auto shown = Lay(label, {17 * 20 * 0.6f + 6 * 20 * 0.7f, 100});
  ASSERT_EQ(shown.lines.size(), 2u);
  EXPECT_EQ(shown.lines[0], "Preencha o campo");
  EXPECT_EQ(shown.lines[1], "E-mail.");
  const auto& runs = shown.layout.runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_EQ(runs[1].text, "E-mail");
  EXPECT_FALSE(runs[2].bold);
  EXPECT_FLOAT_EQ(runs[2].x, runs[1].x + runs[1].width);
}

TEST(TextLayout, APlainLabelShowsTagsAsTyped) {
  // A player named "<b>Zé</b>" or "<color=red>" keeps every character and the label's colour.
  for (std::string name : {"<b>Zé</b>", "<color=red>x</color>", "a < b"}) {
    Label label(name, 20, Color::Hex(0x112233));
    auto shown = Lay(label, {1000, 100});
    ASSERT_EQ(shown.lines.size(), 1u) << name;
    EXPECT_EQ(shown.lines[0], name);
    for (const auto& run : shown.layout.runs) {
      EXPECT_FALSE(run.bold) << name;
      EXPECT_EQ(run.color, Color::Hex(0x112233)) << name;
    }
    EXPECT_EQ(label.VisibleText(), name);
  }
}

TEST(TextLayout, AlignsTheLinesWithoutTheirTrailingBlanks) {
  Label label("ab cd", 20);
  label.SetAlignment(HAlign::Right, VAlign::Bottom);
  auto layout = LayOutText(label, {200, 100}, 1, FakeWidth);
  EXPECT_FLOAT_EQ(layout.extent.x + layout.extent.w, 200);
  EXPECT_FLOAT_EQ(layout.extent.y + layout.extent.h, 100);
  label.SetAlignment(HAlign::Center, VAlign::Middle);
  layout = LayOutText(label, {200, 100}, 1, FakeWidth);
  EXPECT_FLOAT_EQ(layout.extent.x * 2 + layout.extent.w, 200);
}

TEST(TextLayout, AFieldBeingTypedInKeepsItsEnd) {
  Label label(std::string(40, 'a') + "fim", 20);
  label.SetWrap(false);
  label.SetSingleLine(true);
  label.SetEllipsisAtStart(true);
  // Room for two lines, but a field's text keeps to one.
  auto shown = Lay(label, {200, 60});
  ASSERT_EQ(shown.lines.size(), 1u);
  EXPECT_TRUE(shown.lines[0].starts_with("\u2026"));
  EXPECT_TRUE(shown.lines[0].ends_with("fim"));
  EXPECT_TRUE(shown.layout.FitsIn({200, 60}));
}

}  // namespace
