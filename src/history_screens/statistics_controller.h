#pragma once
// "Estatísticas": the counts of the games kept on the phone, for all card games or one, with
// the wins as bars, the players' and teams' tables, a head to head of two names and the
// running points of the latest game as lines. Rebuilt when the filter changes.
#include <optional>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "history_screens/statistics_sections.h"
#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

class GameFilterBar;

class StatisticsController : public platform::Component {
 public:
  StatisticsController(GameFilterBar* filter, platform::Object* column) : filter_(filter), column_(column) {}

  void Show(const std::optional<std::string>& game);
  void Compare();

  void Awake() override;
  void Start() override { Show(std::nullopt); }
  const char* TypeName() const override { return "StatisticsController"; }

 private:
  void AddLatestGameChart();

  GameFilterBar* filter_;
  platform::Object* column_;
  std::vector<GroupRow> rows_;  // of the chosen card game
  HeadToHeadParts duel_{};
};

}  // namespace Vessora::Tallykeep::V2
