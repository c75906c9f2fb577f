/*
 * Rebuilds the statistics column from the stored group rows each time the filter changes. Show
 * loads and filters the rows, computes the statistics once and adds the sections from top to
 * bottom. The filtered rows stay in rows_, because the latest game's chart and the head to head
 * read them too, the latter only when its button is pressed. So a comparison covers the chosen
 * card game, not the whole history.
 */
#include "history_screens/statistics_controller.h"

#include "core/task_bar.h"
#include "history_screens/game_filter_bar.h"
#include "history_screens/history_list_controller.h"
#include "model/gambling.h"
#include "platform/data/record_json.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

void StatisticsController::Awake() {
  filter_->OnChange([this](const std::optional<std::string>& game) { Show(game); });
  if (TaskBar* bar = FindTaskBar()) {
    bar->SetTitle("Estatísticas");
    bar->SetOnReturnAction([] { Engine::Current().LoadScreen("Main"); });
  }
}

void StatisticsController::Show(const std::optional<std::string>& game) {
  for (const auto& child : column_->Children()) {
    // Hidden first, so the old sections are out of sight at once, whenever Destroy removes them.
    // The loop relies on Destroy not changing the list of children while it runs.
    child->SetActive(false);
    GetEngine().Destroy(*child);
  }
  HistoryStore* store = HistoryStore::Shared();
  rows_ = store ? store->Groups() : std::vector<GroupRow>{};
  if (game) std::erase_if(rows_, [&](const GroupRow& row) { return row.game != *game; });
  if (rows_.empty()) {
    auto& empty = kit::Text(*column_, "Empty", "Nenhuma partida guardada ainda.", kit::kBody, kit::Colors().secondaryText);
    empty.GetObject().Transform().SetSizeDelta({0, 200});
    // Leaving here guarantees at least one row for everything below, which AddLatestGameChart
    // needs for rows_.back().
    return;
  }
  const Statistics stats = Statistics::Of(rows_);
  AddSummaryCard(*column_, stats);
  AddWinsChart(*column_, stats.players);
  AddLatestGameChart();
  AddTable(*column_, "Jogadores", stats.players);
  AddTable(*column_, "Duplas e trios", stats.teams);
  // Filled in by AddHeadToHeadCard through its reference parameter, so it may be used only after
  // that call.
  Button* compare = nullptr;
  duel_ = AddHeadToHeadCard(*column_, compare);
  compare->OnClick([this] { Compare(); });
}

void StatisticsController::Compare() {
  const std::string& first = duel_.first->Text();
  const std::string& second = duel_.second->Text();
  if (first.empty() || second.empty()) {
    duel_.result->SetText("Escreva os dois nomes.");
    return;
  }
  duel_.result->SetText(HeadToHeadText(first, second, HeadToHeadOf(rows_, first, second)));
}

void StatisticsController::AddLatestGameChart() {
  HistoryStore* store = HistoryStore::Shared();
  const GroupRow& latest = rows_.back();  // the rows come oldest game first
  std::optional<StoredGame> game = store ? store->Find(latest.gameId) : std::nullopt;
  Gambling gambling;
  auto json = game ? JsonValue::Parse(game->record) : std::nullopt;
  // A record that cannot be read just leaves the chart out; the other sections still appear.
  if (!json || !RecordFromJson(*json, gambling)) return;
  std::vector<PointsLine> lines;
  // Each line starts at 0, so a game of n matches gives n + 1 points.
  for (const auto& players : gambling.players) lines.push_back({players, {0}});
  for (const auto& match : gambling.Matches())
    for (size_t group = 0; group < lines.size(); ++group) {
      // A group with no score in a match adds 0, which keeps all lines the same length. Scores of
      // 10, none and 5 give 0, 10, 10, 15.
      float points = 0;
      for (const auto& score : match->Scores())
        if (score->player == static_cast<int>(group)) points = static_cast<float>(score->points);
      lines[group].totals.push_back(lines[group].totals.back() + points);
    }
  // The first 10 characters of "dd/MM/yyyy HH:mm" are the date without the time.
  AddPointsChart(*column_, "Última partida · " + GameDisplayName(latest.game) + " · " + LocalDateText(latest.endedAt).substr(0, 10),
                 lines);
}

}  // namespace Vessora::Tallykeep::V2
