/*
 * Turns a played game into per-group points, victories and at most one winner, and words that
 * outcome for display. Of walks the matches, adds their clock times through ClockSeconds, credits
 * scores to groups by index, and then picks the winner from total points or from matches won.
 * Summary and Players read only the finished result, so they work without the Gambling it came
 * from.
 */
#include "history/game_result.h"

#include <algorithm>
#include <charconv>

namespace Vessora::Tallykeep::V2 {
namespace {

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) text += separator;
    text += parts[i];
  }
  return text;
}

}  // namespace

// Folds the fields from the left, multiplying by 60 at each step: "01:02:03" goes 1, 62, 3723. A
// missing time, stray characters in a field or a count other than three gives 0, so such a match
// adds nothing to the played time.
long long ClockSeconds(const std::optional<std::string>& time) {
  if (!time) return 0;
  long long total = 0;
  int fields = 0;
  std::string_view rest = *time;
  while (!rest.empty() || fields == 0) {
    size_t colon = rest.find(':');
    std::string_view field = rest.substr(0, colon);
    long long value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || field.empty() || value < 0) return 0;
    total = total * 60 + value;
    ++fields;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return fields == 3 ? total : 0;
}

GameResult GameResult::Of(const Gambling& gambling, bool victoryByLowest) {
  GameResult result;
  for (const auto& [index, members] : gambling.Players()) result.groups.push_back({members, 0, 0, false});
  result.matches = static_cast<int>(gambling.Matches().size());
  for (const auto& match : gambling.Matches()) {
    result.playedSeconds += ClockSeconds(match->Time());
    for (const auto& score : match->Scores())
      if (score->player >= 0 && score->player < static_cast<int>(result.groups.size()))
        result.groups[score->player].points += score->points;
    // A match without scores still counts in matches and played time, but has no winner to look
    // for.
    if (match->Scores().empty()) continue;
    // Each score returned earns its group a victory, so one match can add to several groups.
    for (const auto& winner : victoryByLowest ? match->FindLowestScore() : match->FindHighestScore())
      if (winner->player >= 0 && winner->player < static_cast<int>(result.groups.size()))
        ++result.groups[winner->player].victories;
  }
  if (gambling.decision.ByPoints()) {
    const std::vector<int> leaders = TotalLeaders(gambling.Totals(), victoryByLowest);
    if (leaders.size() == 1 && leaders.front() < static_cast<int>(result.groups.size())) result.groups[leaders.front()].won = true;
    return result;
  }
  // Victories of 2, 2 and 1 give best 2 with two leaders, so nobody wins; 3 and 1 give a single
  // leader. With no victories at all best stays 0, and the check below keeps a lone group from
  // winning on nothing.
  int best = 0;
  for (const auto& group : result.groups) best = std::max(best, group.victories);
  const auto leaders = std::count_if(result.groups.begin(), result.groups.end(),
                                     [best](const GroupResult& g) { return g.victories == best; });
  if (best > 0 && leaders == 1)
    for (auto& group : result.groups) group.won = group.victories == best;
  return result;
}

std::string GameResult::Summary() const {
  for (const auto& group : groups)
    if (group.won)
      return Join(group.members, Gambling::kPlayersSeparator) + (group.members.size() > 1 ? " venceram" : " venceu");
  return "Empate";
}

std::string GameResult::Players() const {
  std::vector<std::string> names;
  for (const auto& group : groups) names.push_back(Join(group.members, Gambling::kPlayersSeparator));
  return Join(names, " x ");
}

}  // namespace Vessora::Tallykeep::V2
