/*
 * Builds every rules page once; after that, Show only switches which page is active and fades the
 * whole panel. Input changes in two steps around each fade: Show blocks the screen behind at once
 * but accepts input only when fully visible, and Hide stops accepting at once but unblocks only
 * when faded out. Pages are matched to games by position, so AllRulesPages must follow the order
 * of the Game values.
 */
#include "shell/rules_display.h"

#include <cmath>

#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "shell/rules_pages.h"
#include "shell/design_kit.h"
#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void RulesDisplay::Awake() { _canvasGroup = &platform::Require<PanelGroup>(*this, "a PanelGroup"); }

void RulesDisplay::Show(Game game) {
  // Visits every page, so the one shown before is switched off in the same pass.
  for (size_t page = 0; page < _rules.size(); ++page)
    _rules[page]->SetActive(static_cast<int>(page) == static_cast<int>(game));
  _canvasGroup->SetBlocksInput(true);
  FadeTo(*_canvasGroup, 1, kFade).OnComplete(Weak(), [group = _canvasGroup] { group->SetAcceptsInput(true); });
}

void RulesDisplay::Hide() {
  _canvasGroup->SetAcceptsInput(false);
  FadeTo(*_canvasGroup, 0, kFade).OnComplete(Weak(), [group = _canvasGroup] { group->SetBlocksInput(false); });
}

namespace {

constexpr float kPageWidth = kDesignWidth - 2 * kit::kMargin;
constexpr float kTextInset = 32;

// Labels do not measure themselves: the height is estimated from the text's length, and the
// label shrinks its text in the rare case the estimate falls short.
float EstimatedHeight(const std::string& text, float fontSize, float width) {
  // Takes a character as 0.55 of the font size wide: at size 30, a width of 330 holds 330 / 16.5 =
  // 20 characters.
  float charactersPerLine = width / (fontSize * 0.55f);
  float lines = 0;
  size_t start = 0;
  // With `<=`, empty text still counts as one line, and so does the empty piece after a final line
  // break.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Counts characters instead of bytes, since an accented letter takes more than one byte in
    // UTF-8.
    float characters = static_cast<float>(Utf8Length(text.substr(start, end - start)));
    // At 20 characters a line, a paragraph of 45 takes 3 lines; a blank one still takes 1.
    lines += std::max(1.0f, std::ceil(characters / charactersPerLine));
    start = end + 1;
  }
  // Three lines at size 30 come to 3 * 30 * 1.2 + 16 = 124.
  return lines * fontSize * 1.2f + 16;
}

Label& AddBlock(Object& page, const std::string& name, const std::string& text, float size, Color color, bool bold) {
  auto& label = kit::Text(page, name, text, size, color, HAlign::Left);
  label.SetAlignment(HAlign::Left, VAlign::Top);
  label.SetBold(bold);
  label.SetShrinkToFit(16);
  // The width given to the estimate leaves out kTextInset on both sides, matching the inset of the
  // page's Content.
  label.GetObject().Transform().SetSizeDelta({0, EstimatedHeight(text, size, kPageWidth - 2 * kTextInset)});
  return label;
}

// A page: a scroll view whose content stacks the game's name and its sections.
Object& BuildPage(Object& panel, const RulesPage& rules) {
  Object& page = panel.AddChild(std::string("Rules") + rules.title);
  page.Transform().Stretch();
  page.AddComponent<ScrollView>();
  Object& content = page.AddChild("Content");
  content.Transform().StretchWidth(0, 0, 0, kTextInset);
  content.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, 12, 24, true);
  AddBlock(content, "Title", rules.title, kit::kTitle, kit::Colors().heading, true);
  for (const auto& section : rules.sections) {
    AddBlock(content, "Heading", section.heading, kit::kHeading * 0.85f, kit::Colors().accentText, true);
    AddBlock(content, "Text", section.text, kit::kBody, kit::Colors().text, false);
  }
  page.SetActive(false);
  return page;
}

}  // namespace

RulesDisplay& MakeRulesPanel(Object& parent) {
  Object& panel = parent.AddChild("RulesPanel");
  panel.Transform().SetAnchors({0, 0}, {1, 1});
  // The panel is kTaskBarHeight shorter than its parent, and the pivot decides at which end that
  // strip is left free.
  panel.Transform().SetPivot({0.5f, 1});
  panel.Transform().SetSizeDelta({0, -kTaskBarHeight});
  // RulesDisplay::Awake requires a PanelGroup on this same object.
  kit::FadeGroup(panel, false);
  panel.AddComponent<Image>(kit::Colors().background).SetCatchesTaps(true);
  Object& sheet = panel.AddChild("Sheet");
  sheet.Transform().Stretch(kit::kMargin / 2);
  sheet.AddComponent<Image>(kit::Colors().surface).SetCornerRadius(kit::kRadius);
  std::vector<Object*> pages;
  for (const RulesPage& rules : AllRulesPages()) pages.push_back(&BuildPage(sheet, rules));
  return panel.AddComponent<RulesDisplay>(std::move(pages));
}

}  // namespace Vessora::Tallykeep::V2
