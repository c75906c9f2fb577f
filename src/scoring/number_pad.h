#pragma once
// The number pad of games whose points are counted in hundreds: opened for one group's points
// field (its names in the title), it takes digits, a sign and a backspace, and "OK" writes the
// value into that field as one change, kept in the game's bounds. It fades like the dialogs.
//
//   NumberPad& pad = BuildNumberPad(root);
//   padButton.OnClick([&] { pad.Open(counter, "Ana e Bia"); });
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "scoring/score_controller.h"

namespace Vessora::Tallykeep::V2 {

class NumberPad : public platform::Component {
 public:
  static constexpr std::size_t kMaxDigits = 7;

  NumberPad(platform::Label* title, platform::Label* value) : title_(title), value_(value) {}

  void Open(ScoreController& counter, const std::string& names);
  // '0'..'9', '-' (changes the sign) or '<' (takes the last digit away).
  void Press(char key);
  void Confirm();
  void Cancel();
  const std::string& Entry() const { return entry_; }

  void Awake() override;
  const char* TypeName() const override { return "NumberPad"; }

 private:
  void Close();
  void Show();

  platform::Label* title_;
  platform::Label* value_;
  platform::PanelGroup* group_ = nullptr;
  ScoreController* counter_ = nullptr;
  std::string entry_;
  bool replaces_ = false;  // the first digit replaces the points shown on opening
};

// The pad's dialog, hidden, as the last child of `root`.
NumberPad& BuildNumberPad(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
