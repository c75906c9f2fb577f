#pragma once
// The read-only board of the "Follow" screen: each group's names, victories (or running total)
// and the open match's points, the match clock, the title and the link's state, refreshed from
// the LiveFollower as its events arrive; the score sheet opens read-only over it.
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "scoring/score_sheet.h"

namespace Vessora::Tallykeep::V2 {

class PlayerController;
class VictoryController;

struct FollowBoardParts {
  std::vector<platform::Label*> points;  // one per group, empty on screens without a board
  PlayerController* names = nullptr;
  VictoryController* victories = nullptr;
  platform::Label* clock = nullptr;
  platform::Label* title = nullptr;
  platform::Object* reconnecting = nullptr;
  ScoreSheet* sheet = nullptr;
};

class FollowBoard : public platform::Component {
 public:
  static constexpr const char* kReconnectingText = "Reconectando…";

  explicit FollowBoard(FollowBoardParts parts) : parts_(std::move(parts)) {}

  void OpenSheet();

  void Start() override;
  void Update(float dt) override;
  const char* TypeName() const override { return "FollowBoard"; }

 private:
  void Refresh();

  FollowBoardParts parts_;
  std::uint64_t shown_ = ~std::uint64_t{0};
};

}  // namespace Vessora::Tallykeep::V2
