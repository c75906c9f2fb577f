/*
 * Edits one group's points as text in a fading dialog and hands the result to that group's
 * ScoreController. Open copies the counter's points into entry_, Press edits the string, Show
 * mirrors it on the label and Confirm parses it back to a number. The counter keeps its points
 * until Confirm; Cancel just closes. The counter is held by plain pointer, so it must outlive its
 * use by the pad.
 */
#include "scoring/number_pad.h"

#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_tweens.h"
#include "shell/basic_modal.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {
constexpr float kFade = 0.1f;
}

void NumberPad::Awake() { group_ = &Require<PanelGroup>(*this, "its PanelGroup"); }

void NumberPad::Open(ScoreController& counter, const std::string& names) {
  if (!counter.CurrentScore()) return;
  counter_ = &counter;
  title_->SetText("Pontos de " + names);
  entry_ = std::to_string(counter.CurrentScore()->points);
  replaces_ = true;
  Show();
  // Input is blocked at once but accepted only when the fade ends. Close mirrors this: it stops
  // accepting first and blocks until faded out.
  group_->SetBlocksInput(true);
  FadeTo(*group_, 1, kFade).OnComplete(Weak(), [group = group_] { group->SetAcceptsInput(true); });
}

void NumberPad::Press(char key) {
  const bool negative = !entry_.empty() && entry_.front() == '-';
  if (key == '-') {
    // On an empty entry this leaves a lone "-", shown as 0, so a sign can come first: '-' then 5
    // gives -5.
    entry_ = negative ? entry_.substr(1) : "-" + entry_;
  } else if (key == '<') {
    if (!entry_.empty()) entry_.pop_back();
    // Deleting the only digit of -5 takes the sign along.
    if (entry_ == "-") entry_.clear();
  } else if (key >= '0' && key <= '9') {
    // The sign survives the replacement: opened at -120, typing 5 gives -5.
    if (replaces_) entry_ = negative ? "-" : "";
    // The sign doesn't count towards kMaxDigits. A lone zero is swapped for the new digit, so "-0"
    // and 5 give "-5", not "-05".
    const std::size_t digits = entry_.size() - (entry_.starts_with('-') ? 1 : 0);
    if (digits < kMaxDigits && entry_ != "0" && entry_ != "-0") entry_ += key;
    else if (entry_ == "0" || entry_ == "-0") entry_.back() = key;
  }
  // Any key ends the replacing: opened at 120, backspace and then 5 gives 125.
  replaces_ = false;
  Show();
}

void NumberPad::Show() { value_->SetText(entry_.empty() || entry_ == "-" ? "0" : entry_); }

void NumberPad::Confirm() {
  std::optional<int> points = ParsePoints(entry_);
  // An entry that doesn't parse leaves the counter as it was, and the pad closes either way.
  if (counter_ && points) counter_->SetTypedPoints(*points);
  Close();
}

void NumberPad::Cancel() { Close(); }

void NumberPad::Close() {
  group_->SetAcceptsInput(false);
  FadeTo(*group_, 0, kFade).OnComplete(Weak(), [group = group_] { group->SetBlocksInput(false); });
}

NumberPad& BuildNumberPad(Object& root) {
  Object& dialog = root.AddChild("NumberPad");
  dialog.Transform().Stretch();
  kit::FadeGroup(dialog, false);
  kit::Scrim(dialog);
  constexpr float kKeyWidth = 160, kKeyHeight = 96, kGap = 12, kKeysTop = 210;
  constexpr float kCardHeight = kKeysTop + 4 * (kKeyHeight + kGap) + kit::kButtonHeight + 40;
  auto& card = kit::Panel(dialog, "Card", kit::Colors().background, 28, true);
  card.GetObject().Transform().Place({0.5f, 0.5f}, {0, 0}, {3 * kKeyWidth + 2 * kGap + 80, kCardHeight});
  auto& title = kit::Text(card.GetObject(), "Title", "", kit::kHeading, kit::Colors().heading);
  title.SetBold(true);
  title.SetWrap(false);
  title.SetShrinkToFit(16);
  title.GetObject().Transform().StretchWidth(0, 28, 56, 32);
  auto& valueBox = kit::Panel(card.GetObject(), "Value", kit::Colors().surface, 18);
  valueBox.GetObject().Transform().StretchWidth(0, 96, 96, 40);
  auto& value = kit::Text(valueBox.GetObject(), "Text", "0", kit::kDisplay * 0.8f, kit::Colors().text);
  value.SetBold(true);
  value.SetWrap(false);
  value.SetShrinkToFit(24);
  value.GetObject().Transform().Stretch(8);
  auto& pad = dialog.AddComponent<NumberPad>(&title, &value);

  const std::pair<const char*, char> keys[12] = {{"1", '1'}, {"2", '2'}, {"3", '3'}, {"4", '4'}, {"5", '5'}, {"6", '6'},
                                                 {"7", '7'}, {"8", '8'}, {"9", '9'}, {"±", '-'}, {"0", '0'}, {"⌫", '<'}};
  for (int k = 0; k < 12; ++k) {
    const auto [caption, key] = keys[k];
    const std::string name = key == '-' ? "PadSign" : key == '<' ? "PadBack" : std::string("Pad") + key;
    auto& button = kit::TextButton(card.GetObject(), name, caption, kit::ButtonStyle::Secondary);
    button.GetObject().Transform().Place({0, 0}, {40 + (k % 3) * (kKeyWidth + kGap), kKeysTop + (k / 3) * (kKeyHeight + kGap)},
                                         {kKeyWidth, kKeyHeight});
    // The key is copied into the handler, since the loop's binding ends with each pass.
    button.OnClick([&pad, key = key] { pad.Press(key); });
  }
  auto& cancel = kit::TextButton(card.GetObject(), "PadCancel", "Cancelar", kit::ButtonStyle::Secondary);
  cancel.GetObject().Transform().Place({0, 1}, {40, -24}, {kKeyWidth * 1.5f, kit::kButtonHeight});
  cancel.OnClick([&pad] { pad.Cancel(); });
  auto& ok = kit::TextButton(card.GetObject(), "PadOK", "OK");
  ok.GetObject().Transform().Place({1, 1}, {-40, -24}, {kKeyWidth * 1.5f, kit::kButtonHeight});
  ok.OnClick([&pad] { pad.Confirm(); });
  return pad;
}

}  // namespace Vessora::Tallykeep::V2
