#pragma once
// The dialog that corrects a confirmed match: one line per group with its names, minus, the
// points and plus. The lines are the play screen's own counters (ScoreController) working on
// copies of the match's scores, so bounds, typing and hold-to-repeat are the same; "Salvar"
// hands the new points over, "Cancelar" drops them.
//
//   MatchEditor& editor = BuildMatchEditor(root);
//   editor.SetOnSave([](std::size_t match, std::vector<int> points) { ... });
//   editor.Open(gambling, 2, data.MinimumPoints(), data.MaximumPoints());
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "model/gambling.h"
#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "platform/ui/input_router.h"
#include "platform/ui/panel_group.h"
#include "scoring/score_controller.h"

namespace Vessora::Tallykeep::V2 {

struct MatchEditorLine {
  platform::Object* object = nullptr;
  platform::Label* names = nullptr;
  ScoreController* counter = nullptr;
};

class MatchEditor : public platform::Component, public platform::BackHandler {
 public:
  static constexpr float kFade = 0.1f;
  using SaveAction = std::function<void(std::size_t match, std::vector<int> points)>;

  MatchEditor(platform::Label* title, std::vector<MatchEditorLine> lines) : title_(title), lines_(std::move(lines)) {}

  void Open(const Gambling& gambling, std::size_t match, int minimumPoints, int maximumPoints);
  void Save();
  void Cancel();
  bool IsOpen() const { return open_; }
  // Escape or the phone's back key while open: cancels the correction.
  bool OnBack() override;
  void SetOnSave(SaveAction action) { onSave_ = std::move(action); }

  void Awake() override;
  const char* TypeName() const override { return "MatchEditor"; }

 private:
  void Close(std::function<void()> then);

  platform::Label* title_;
  std::vector<MatchEditorLine> lines_;
  platform::PanelGroup* group_ = nullptr;
  std::vector<std::shared_ptr<Score>> copies_;
  std::size_t match_ = 0;
  bool open_ = false;
  SaveAction onSave_;
};

// A hidden editor with room for `groups` lines, as the last child of `root`.
MatchEditor& BuildMatchEditor(platform::Object& root, int groups);

}  // namespace Vessora::Tallykeep::V2
