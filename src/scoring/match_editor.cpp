/*
 * Lets the points of one match be corrected in a modal that edits copies of its scores. Open fills
 * one line per score and fades the modal in; Save and Cancel both leave through Close, which fades
 * it out. Just Save hands over a result, as the match index and the points in line order, after
 * the fade has ended. The recorded match itself is not changed here.
 */
#include "scoring/match_editor.h"

#include <algorithm>

#include "platform/scene/required_parts.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "scoring/names_text.h"
#include "scoring/screen_designs.h"
#include "shell/sounds.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void MatchEditor::Awake() { group_ = &platform::Require<PanelGroup>(*this, "a PanelGroup"); }

void MatchEditor::Open(const Gambling& gambling, std::size_t match, int minimumPoints, int maximumPoints) {
  // at() throws for an index outside the game's matches. The index counts from 0 and the title
  // from 1.
  const Match& edited = *gambling.matches.at(match);
  const PlayersMap players = gambling.Players();
  match_ = match;
  copies_.clear();
  title_->SetText("Corrigir a partida " + std::to_string(match + 1));
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    const bool used = k < edited.scores.size();
    lines_[k].object->SetActive(used);
    if (!used) continue;
    const Score& score = *edited.scores[k];
    // The counter works on this copy, so Cancel has nothing to put back.
    auto copy = std::make_shared<Score>(score);
    auto names = players.find(score.player);
    lines_[k].names->SetText(names == players.end() ? "" : JoinNames(names->second));
    lines_[k].counter->SetMinimumPoints(minimumPoints);
    lines_[k].counter->SetMaximumPoints(maximumPoints);
    lines_[k].counter->StartScore(copy);
    copies_.push_back(std::move(copy));
  }
  open_ = true;
  // Input is blocked from the screen below at once, but the editor accepts taps just after the
  // fade, so nothing reacts while it appears. Close runs the reverse: it stops accepting first and
  // unblocks last.
  group_->SetBlocksInput(true);
  FadeTo(*group_, 1, kFade).OnComplete(Weak(), [this] { group_->SetAcceptsInput(true); });
}

void MatchEditor::Save() {
  // A number still being typed counts as typed.
  for (auto* field : GetObject().GetComponentsInChildren<TextField>())
    if (field->IsFocused()) field->EndEdit();
  // Read after the fields have ended their editing, so a number just typed is already in its copy.
  std::vector<int> points;
  for (const auto& copy : copies_) points.push_back(copy->points);
  // The points travel inside the callback, apart from `copies_`. A second Save during the fade is
  // dropped by Close, so one opening reports at most once.
  Close([this, points = std::move(points)]() mutable {
    if (onSave_) onSave_(match_, std::move(points));
  });
}

void MatchEditor::Cancel() { Close(nullptr); }

bool MatchEditor::OnBack() {
  // False leaves the back action unhandled; that happens when the editor is closed and also during
  // both fades.
  if (!open_ || !group_->AcceptsInput()) return false;
  Cancel();
  return true;
}

void MatchEditor::Close(std::function<void()> then) {
  if (!open_) return;
  open_ = false;
  group_->SetAcceptsInput(false);
  FadeTo(*group_, 0, kFade).OnComplete(Weak(), [this, then = std::move(then)] {
    group_->SetBlocksInput(false);
    if (then) then();
  });
}

MatchEditor& BuildMatchEditor(Object& root, int groups) {
  constexpr float kLine = 116, kGap = 10, kTop = 130, kButtons = 150, kStep = 96;
  Object& modal = root.AddChild("MatchEditor");
  modal.Transform().Stretch();
  // Comes before the MatchEditor component, whose Awake requires a PanelGroup on this object.
  kit::FadeGroup(modal, false);
  kit::Scrim(modal);

  // Up to seven lines set the card's height, and further ones scroll. Three groups give 3 * 126 =
  // 378 and a card of 130 + 378 + 150 = 658; seven or more give 882 and 1162.
  const float listHeight = std::min(groups, 7) * (kLine + kGap);
  auto& card = kit::Panel(modal, "Card", kit::Colors().background, 28, true);
  card.GetObject().Transform().Place({0.5f, 0.5f}, {0, 0}, {680, kTop + listHeight + kButtons});
  auto& title = kit::Text(card.GetObject(), "Title", "", kit::kTitle, kit::Colors().heading);
  title.SetBold(true);
  title.SetWrap(false);
  title.SetShrinkToFit(24);
  title.GetObject().Transform().StretchWidth(0, 30, 80, 30);

  Object& viewport = card.GetObject().AddChild("EditorLines");
  viewport.Transform().StretchWidth(0, kTop - 10, listHeight, 20);
  viewport.AddComponent<ScrollView>();
  Object& list = viewport.AddChild("Lines");
  list.Transform().StretchWidth(0, 0, 0, 0);
  list.AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, kGap, 0, true);

  std::vector<MatchEditorLine> lines;
  for (int g = 0; g < groups; ++g) {
    const std::string n = std::to_string(g);
    auto& line = kit::Panel(list, "EditLine" + n, kit::Colors().surface, 20);
    line.GetObject().Transform().SetSizeDelta({0, kLine});
    Object& row = line.GetObject();
    auto& names = kit::Text(row, "EditNames" + n, "", kit::kBody, kit::Colors().text, HAlign::Left);
    names.SetBold(true);
    names.SetShrinkToFit(16);
    names.GetObject().Transform().SetAnchors({0, 0}, {1, 1});
    names.GetObject().Transform().SetPivot({0, 0.5f});
    names.GetObject().Transform().SetAnchoredPosition({20, 0});
    // Leaves 20 on the left and 3 * 96 + 40 = 328 on the right for the controls. These reach 320
    // from the right edge, so 8 remain between the names and the minus button.
    names.GetObject().Transform().SetSizeDelta({-20 - (3 * kStep + 40), -12});
    auto& minus = kit::RoundButton(row, "EditMinus" + n, "−", kStep, kit::Colors().negative, kit::Colors().onAccent);
    // Offsets count from the row's right edge: plus covers 16 to 112, the points field 120 to 224
    // and minus 224 to 320. Changing kStep moves all three and the names' width together.
    minus.GetObject().Transform().Place({1, 0.5f}, {-(16 + kStep + 8 + kStep + 8), 0}, {kStep, kStep});
    Object& points = row.AddChild("EditPoints" + n);
    points.Transform().Place({1, 0.5f}, {-(16 + kStep + 8), 0}, {kStep + 8, kStep});
    TextField& field = BuildPointsField(points, kit::kHeading);
    auto& plus = kit::RoundButton(row, "EditPlus" + n, "+", kStep, kit::Colors().positive, kit::Colors().onAccent);
    plus.GetObject().Transform().Place({1, 0.5f}, {-16, 0}, {kStep, kStep});
    auto& counter = row.AddComponent<ScoreController>(&field, sounds::kPositive, sounds::kNegative);
    counter.Connect(plus, minus);
    lines.push_back({&row, &names, &counter});
  }

  // The lines are handed over complete, and the buttons below are made afterwards because their
  // callbacks hold a reference to this editor.
  auto& editor = modal.AddComponent<MatchEditor>(&title, std::move(lines));
  auto& save = GoldButton(card.GetObject(), "SaveCorrection", "Salvar");
  save.GetObject().Transform().Place({1, 1}, {-30, -30}, {300, kit::kButtonHeight});
  save.OnClick([&editor] { editor.Save(); });
  auto& cancel = kit::TextButton(card.GetObject(), "CancelCorrection", "Cancelar", kit::ButtonStyle::Secondary);
  cancel.GetObject().Transform().Place({0, 1}, {30, -30}, {300, kit::kButtonHeight});
  cancel.OnClick([&editor] { editor.Cancel(); });
  return editor;
}

}  // namespace Vessora::Tallykeep::V2
