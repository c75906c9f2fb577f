/*
 * Draws a game record as a scrolling table and reports taps on confirmed matches to the owner.
 * Show and Refresh both go through Fill, which rebuilds the plain-value table, lays out the
 * columns if their number changed, sets texts and heights, and binds the pooled rows. After that,
 * Update rebinds them when the scroll crosses a row boundary. Name labels, pooled cells and footer
 * cells share one column count, so LayOut has to run before they are filled.
 */
#include "scoring/score_sheet.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/required_parts.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

constexpr float kBarHeight = 110;
constexpr float kHeaderHeight = 110;
constexpr float kBodyTop = kBarHeight + kHeaderHeight;
constexpr float kFooterLine = 64;
constexpr float kHintHeight = 56;
constexpr float kSide = 12;
constexpr float kFirstColumn = 118;
constexpr float kRowHeight = kit::kTouchTarget;
constexpr float kCloseWidth = 200;
constexpr float kShareWidth = 250;
// Works back from the right edge: 12 + 8 of margin, 200 for the close button, a gap of 16 and 250
// for the share button, so 486 units left of the edge.
constexpr float kShareLeft = kDesignWidth - kSide - 8 - kCloseWidth - 16 - kShareWidth;

// Words too long for a narrow column are broken into lines of `maxChars` characters, so that
// a name shrinks no further than the other names do.
std::string BreakLongWords(const std::string& text, std::size_t maxChars) {
  // Counts UTF-8 characters, not bytes: a continuation byte neither counts nor gets a break before
  // it, so an accented letter stays whole. With maxChars 3, "Marcos" becomes "Mar" and "cos".
  std::string out;
  std::size_t inWord = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      inWord = 0;
    } else if ((c & 0xC0) != 0x80) {  // the first byte of a character
      // The break waits for the next character, so a word of exactly maxChars gets none.
      if (inWord == maxChars) {
        out += '\n';
        inWord = 0;
      }
      ++inWord;
    }
    out += text[i];
  }
  return out;
}

// A record without groups counts as one column, which avoids a division by zero.
float ColumnWidth(int groups) { return (kDesignWidth - 2 * kSide - kFirstColumn) / std::max(groups, 1); }
float ColumnX(int group, int groups) { return kSide + kFirstColumn + group * ColumnWidth(groups); }
// One size for every column, so that no number looks bigger than its neighbours.
float PointsSize(int groups) { return std::min(kit::kBody, ColumnWidth(groups) / 2.6f); }
float NamesSize(int groups) { return std::min(kit::kSmall, std::max(14.0f, ColumnWidth(groups) / 3.2f)); }
std::size_t NameChars(int groups) {
  // Takes a character as 0.55 of the font size wide, inside the cell's 6 units of inset. A column
  // of 44 at size 14 gives 38 / 7.7, so 4 characters. The floor of 3 also keeps a negative width
  // out of the unsigned cast.
  return static_cast<std::size_t>(std::max(3.0f, (ColumnWidth(groups) - 6) / (NamesSize(groups) * 0.55f)));
}

Label& Cell(Object& parent, const std::string& name, float size, Color color, float x, float width, bool bold) {
  auto& label = kit::Text(parent, name, "", size, color);
  label.SetBold(bold);
  label.SetWrap(false);
  label.SetShrinkToFit(12);
  label.GetObject().Transform().SetAnchors({0, 0}, {0, 1});
  label.GetObject().Transform().SetPivot({0, 0.5f});
  // Leaves 3 units free on each side, so the texts of neighbouring columns don't touch.
  label.GetObject().Transform().SetAnchoredPosition({x + 3, 0});
  label.GetObject().Transform().SetSizeDelta({width - 6, 0});
  return label;
}

// A line of one cell per group, with a caption in the first column.
SheetFooterLine FooterLine(Object& line, const std::string& caption, int groups, Color color) {
  SheetFooterLine footer{&line, {}};
  // The line outlives a layout, so the cells of the previous one go first; their number may
  // differ.
  for (auto& child : line.Children()) child->GetEngine().Destroy(*child);
  Cell(line, "Caption", kit::kSmall, kit::Colors().onStrongSoft, kSide, kFirstColumn, true).SetText(caption);
  for (int g = 0; g < groups; ++g)
    footer.cells.push_back(&Cell(line, line.Name() + std::to_string(g), PointsSize(groups), kit::Colors().highlight, ColumnX(g, groups), ColumnWidth(groups), true));
  return footer;
}

}  // namespace

// Show and Close use the group, so Awake must have run before either.
void ScoreSheet::Awake() { group_ = &platform::Require<PanelGroup>(*this, "a PanelGroup"); }

float ScoreSheet::ViewportHeight() const { return parts_.body->GetObject().Transform().SizeDelta().y; }

void ScoreSheet::LayOut(int groups) {
  // A correction leaves the number of groups alone, so Refresh reuses the labels. columns_ starts
  // at -1, so the first call lays out even for zero groups.
  if (groups == columns_) return;
  columns_ = groups;
  Engine& engine = GetObject().GetEngine();
  for (auto& child : parts_.header->Children()) engine.Destroy(*child);
  Object& content = *parts_.body->Content();
  for (auto& child : content.Children()) engine.Destroy(*child);
  // These hold plain pointers to the objects destroyed above, so they are emptied before the new
  // ones go in.
  names_.clear();
  pool_.clear();

  Cell(*parts_.header, "SheetMatchHeader", kit::kSmall, kit::Colors().text, kSide, kFirstColumn, true).SetText("Partida");
  for (int g = 0; g < groups; ++g) {
    auto& name = Cell(*parts_.header, "SheetGroup" + std::to_string(g), NamesSize(groups), kit::Colors().text, ColumnX(g, groups), ColumnWidth(groups), true);
    name.SetWrap(true);
    names_.push_back(&name);
  }
  // A viewport 4.5 rows high gets 5 + 1 = 6 slots: scrolled between boundaries, it can show part
  // of a row at both ends and 4 whole rows between them.
  const int slots = static_cast<int>(std::ceil(ViewportHeight() / kRowHeight)) + 1;
  for (int k = 0; k < slots; ++k) {
    SheetRowView view;
    Object& row = content.AddChild("SheetRow");
    row.Transform().StretchWidth(0, 0, kRowHeight);
    view.object = &row;
    view.background = &row.AddComponent<Image>(kit::Colors().surface);
    // Captures the slot number, not a match: the slot shows other matches as the sheet scrolls,
    // and TapSlot looks up the current one.
    row.AddComponent<Button>().OnClick([this, k] { TapSlot(k); });
    view.number = &Cell(row, "SheetNumber", kit::kBody, kit::Colors().text, kSide, kFirstColumn, true);
    view.number->GetObject().Transform().SetAnchors({0, 0}, {0, 0.6f});
    view.time = &Cell(row, "SheetTime", 18, kit::Colors().secondaryText, kSide, kFirstColumn, false);
    view.time->GetObject().Transform().SetAnchors({0, 0.55f}, {0, 1});
    for (int g = 0; g < groups; ++g) {
      const float x = ColumnX(g, groups), width = ColumnWidth(groups);
      // Added before the points label, so the winner's mark is drawn behind the number.
      Object& mark = row.AddChild("SheetWinner" + std::to_string(g));
      mark.Transform().Place({0, 0.5f}, {x + 3, 0}, {width - 6, kRowHeight - 14});
      mark.Transform().SetPivot({0, 0.5f});
      auto& image = mark.AddComponent<Image>(kit::Colors().chosen);
      image.SetCornerRadius(14);
      view.marks.push_back(&image);
      view.points.push_back(&Cell(row, "SheetPoints" + std::to_string(g), PointsSize(groups), kit::Colors().text, x, width, true));
    }
    pool_.push_back(view);
  }
  totals_ = FooterLine(*parts_.totals, "Total", groups, kit::Colors().highlight);
  victories_ = FooterLine(*parts_.victories, "Vitórias", groups, kit::Colors().highlight);
}

void ScoreSheet::Show(std::shared_ptr<const Gambling> gambling, ScoreSheetOptions options) {
  gambling_ = std::move(gambling);
  options_ = options;
  open_ = true;
  Fill();
  // Opens at the latest match. An empty table passes 0, because size() - 1 would wrap round.
  ScrollToMatch(table_.rows.empty() ? 0 : table_.rows.size() - 1);
  // Blocks input from the start of the fade, but accepts it only at the end.
  group_->SetBlocksInput(true);
  FadeTo(*group_, 1, kFade).OnComplete(Weak(), [this] { group_->SetAcceptsInput(true); });
}

void ScoreSheet::Refresh() {
  if (open_) Fill();
}

void ScoreSheet::Fill() {
  // The default for confirmed is the largest size_t; the minimum turns it into the number of
  // matches.
  table_ = MakeSheetTable(*gambling_, options_.victoryByLowest, std::min(options_.confirmed, gambling_->matches.size()));
  LayOut(static_cast<int>(table_.groups.size()));
  // NameChars needs the columns_ that LayOut has just set.
  for (std::size_t g = 0; g < names_.size(); ++g) names_[g]->SetText(BreakLongWords(table_.groups[g], NameChars(columns_)));
  Object& content = *parts_.body->Content();
  // The content is as high as all the rows, though only the pool exists, so the scroll range is
  // right. Keeping its y keeps the scroll on Refresh.
  content.Transform().StretchWidth(0, content.Transform().AnchoredPosition().y, table_.rows.size() * kRowHeight);
  parts_.totals->SetActive(table_.showTotals);
  for (std::size_t g = 0; g < totals_.cells.size(); ++g) {
    totals_.cells[g]->SetText(std::to_string(table_.totals[g]));
    victories_.cells[g]->SetText(std::to_string(table_.victories[g]));
  }
  const bool editable = !options_.readOnly && !table_.rows.empty();
  parts_.hint->SetText(editable ? "Toque numa partida para corrigir os pontos." : "");
  // Forced, because the values may have changed while the first visible row stayed the same.
  BindRows(true);
}

void ScoreSheet::ScrollToMatch(std::size_t match) {
  const float top = match * kRowHeight;
  const float maxOffset = std::max(0.0f, table_.rows.size() * kRowHeight - ViewportHeight());
  // Keeps the row in view with as little movement as needed.
  float offset = parts_.body->Offset();
  // With rows of 100 and a viewport of 400, match 7 (top 700) is whole at offsets 400 to 700: 0
  // moves to 400, 500 stays. std::clamp needs its lower bound no higher than the upper, so the
  // viewport must be at least one row high.
  offset = std::clamp(offset, top + kRowHeight - ViewportHeight(), top);
  // For match 0 the lower bound above is -300, so a second clamp keeps the offset within the
  // content.
  offset = std::clamp(offset, 0.0f, maxOffset);
  parts_.body->Content()->Transform().SetAnchoredY(-offset);
  BindRows(true);
}

void ScoreSheet::Update(float) {
  if (open_) BindRows(false);
}

void ScoreSheet::BindRows(bool force) {
  // With rows of 100, offset 250 makes row 2 the first. A pull above the top counts as 0.
  const int first = static_cast<int>(std::floor(std::max(0.0f, parts_.body->Offset()) / kRowHeight));
  // While the first row is the same, each slot already shows the right match.
  if (!force && first == firstShown_) return;
  firstShown_ = first;
  for (std::size_t k = 0; k < pool_.size(); ++k) {
    const int row = first + static_cast<int>(k);
    // Slots beyond the last row get -1 and are hidden.
    BindRow(pool_[k], row < static_cast<int>(table_.rows.size()) ? row : -1);
  }
}

void ScoreSheet::BindRow(SheetRowView& view, int row) {
  // Set before the early return, so a hidden slot reports -1 and TapSlot ignores it.
  view.bound = row;
  view.object->SetActive(row >= 0);
  if (row < 0) return;
  const SheetRow& data = table_.rows[row];
  view.object->SetName("SheetMatch" + std::to_string(data.number));
  view.object->Transform().SetAnchoredY(row * kRowHeight);
  const kit::Palette& colors = kit::Colors();
  // The stripes follow the table row, not the slot, so a match keeps its colour while scrolling.
  view.background->SetColor(data.open ? colors.openRow : row % 2 ? colors.background : colors.surface);
  view.number->SetText(std::to_string(data.number));
  view.time->SetText(data.open ? "em jogo" : data.time);
  for (std::size_t g = 0; g < view.points.size(); ++g) {
    view.points[g]->SetText(std::to_string(data.points[g]));
    view.marks[g]->GetObject().SetActive(data.winners[g]);
  }
}

void ScoreSheet::TapSlot(std::size_t slot) {
  const int row = pool_.at(slot).bound;
  if (options_.readOnly || row < 0 || table_.rows[row].open || !onMatchTapped_) return;
  // Table rows are in match order, so the row index is the match index.
  onMatchTapped_(static_cast<std::size_t>(row));
}

void ScoreSheet::Close() {
  if (!open_) return;
  // Cleared before the fade, so a second Close meanwhile does nothing and onClose_ isn't called
  // twice.
  open_ = false;
  group_->SetAcceptsInput(false);
  FadeTo(*group_, 0, kFade).OnComplete(Weak(), [this] {
    // Input stays blocked until the fade ends; only then does the owner hear of the closing.
    group_->SetBlocksInput(false);
    if (onClose_) onClose_();
  });
}

void ScoreSheet::SetOnShare(Action action) {
  // An empty action hides the button. This is read before the action is moved from below.
  parts_.share->GetObject().SetActive(static_cast<bool>(action));
  parts_.share->RemoveAllListeners();
  if (action) parts_.share->AddListener(std::move(action));
}

bool ScoreSheet::OnBack() {
  // During the fade-in the group doesn't accept input yet, so the key leaves the sheet open.
  if (!open_ || !group_->AcceptsInput()) return false;
  Close();
  return true;
}

ScoreSheet& BuildScoreSheet(Object& root) {
  Object& sheet = root.AddChild("ScoreSheet");
  sheet.Transform().Stretch();
  kit::FadeGroup(sheet, false);
  sheet.AddComponent<Image>(kit::Colors().background).SetCatchesTaps(true);

  auto& bar = kit::Panel(sheet, "SheetBar", kit::Colors().strong, 0);
  bar.GetObject().Transform().StretchWidth(0, 0, kBarHeight);
  auto& title = kit::Text(bar.GetObject(), "SheetTitle", "Placar", kit::kTitle, kit::Colors().highlight, HAlign::Left);
  title.SetBold(true);
  // Left of the share button, shrinking in the larger text sizes.
  title.SetShrinkToFit(24);
  // Ends half a margin before the share button.
  title.GetObject().Transform().Place({0, 0.5f}, {kit::kMargin / 2, 0}, {kShareLeft - kit::kMargin, kBarHeight - 20});
  auto& close = kit::TextButton(bar.GetObject(), "CloseSheet", "Fechar", kit::ButtonStyle::Secondary);
  close.GetObject().Transform().Place({1, 0.5f}, {-kSide - 8, 0}, {kCloseWidth, kit::kTouchTarget});
  auto& share = kit::TextButton(bar.GetObject(), "ShareSheet", "Compartilhar", kit::ButtonStyle::Primary);
  share.GetObject().Transform().Place({0, 0.5f}, {kShareLeft, 0}, {kShareWidth, kit::kTouchTarget});
  share.GetObject().SetActive(false);


  // Two lines of 64 and a hint of 56 make 184 units; the body gets what remains below the bar and
  // header.
  const float footer = 2 * kFooterLine + kHintHeight;
  Object& viewport = sheet.AddChild("SheetBody");
  viewport.Transform().StretchWidth(0, kBodyTop, kDesignHeight - kBodyTop - footer);
  auto& body = viewport.AddComponent<ScrollView>();
  Object& content = viewport.AddChild("SheetRows");
  content.Transform().StretchWidth(0, 0, 0);
  // Drawn after the rows, so a row scrolled half out stays under it.
  Object& header = sheet.AddChild("SheetHeader");
  header.Transform().StretchWidth(0, kBarHeight, kHeaderHeight);
  header.AddComponent<Image>(kit::Colors().divider);
  Object& names = header.AddChild("Names");
  names.Transform().Stretch();

  auto footerLine = [&sheet](const std::string& name, float fromBottom) -> Object& {
    auto& line = kit::Panel(sheet, name, kit::Colors().strong, 0);
    line.GetObject().Transform().StretchWidth(1, -fromBottom, kFooterLine);
    line.GetObject().Transform().SetPivot({0.5f, 0});
    return line.GetObject();
  };
  // The distance runs from the bottom edge to the line's top: 184 for the totals, 120 for the
  // victories, 56 for the hint.
  Object& totals = footerLine("SheetTotals", kHintHeight + 2 * kFooterLine);
  Object& victories = footerLine("SheetVictories", kHintHeight + kFooterLine);
  auto& hint = kit::Text(sheet, "SheetHint", "", kit::kSmall, kit::Colors().secondaryText);
  hint.GetObject().Transform().StretchWidth(1, -kHintHeight, kHintHeight, kSide);
  hint.GetObject().Transform().SetPivot({0.5f, 0});

  auto& component = sheet.AddComponent<ScoreSheet>(ScoreSheetParts{&names, &body, &totals, &victories, &hint, &share});
  close.OnClick([&component] { component.Close(); });
  return component;
}

}  // namespace Vessora::Tallykeep::V2
