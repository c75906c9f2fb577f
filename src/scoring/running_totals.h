#pragma once
// Each group's running total (confirmed matches and the open one) on the play screen of a game
// decided by points, shown in place of the group's victory counter, which does not decide it.
//
//   play.AddComponent<RunningTotals>(std::vector<RunningTotals::Slot>{{&victoriesBox, &totalLabel}});
#include <memory>
#include <vector>

#include "model/gambling.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

class RunningTotals : public platform::Component {
 public:
  struct Slot {
    platform::Object* victories;
    platform::Label* total;
  };

  explicit RunningTotals(std::vector<Slot> slots) : slots_(std::move(slots)) {}

  void Start() override;
  void Update(float dt) override;
  const char* TypeName() const override { return "RunningTotals"; }

 private:
  std::vector<Slot> slots_;
  std::shared_ptr<Gambling> gambling_;
};

// "Total: 2400".
std::string TotalText(long long points);

}  // namespace Vessora::Tallykeep::V2
