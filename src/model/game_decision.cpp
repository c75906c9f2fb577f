/*
 * Converts a decision rule to and from its stored form and works out who leads on total points.
 * Writing and reading share one name table, so both directions agree. The end test for a target
 * game builds on the leader list.
 */
#include "model/game_decision.h"

#include <algorithm>

#include "model/name_table.h"

namespace Vessora::Tallykeep::V2 {
namespace {

constexpr NameTable<DecisionRule, 3> kRuleNames = {{
    {"victories", DecisionRule::Victories},
    {"sum", DecisionRule::Sum},
    {"target", DecisionRule::Target},
}};

}  // namespace

std::string_view DecisionRuleName(DecisionRule rule) { return NameOf(kRuleNames, rule); }

std::optional<DecisionRule> DecisionRuleFromName(std::string_view name) { return ValueNamed(kRuleNames, name); }

nlohmann::ordered_json GameDecisionJson(const GameDecision& decision) {
  return {{"rule", std::string(DecisionRuleName(decision.rule))}, {"target", decision.target}};
}

// Both fields must be present under each rule, but only a target game needs a target above zero.
// `out` is written last, so a fault leaves it unchanged.
std::optional<std::string> ReadGameDecision(const platform::JsonValue& stored, GameDecision& out) {
  std::optional<std::string> name = stored.GetString("rule");
  std::optional<DecisionRule> rule = name ? DecisionRuleFromName(*name) : std::nullopt;
  std::optional<int> target = stored.GetInt("target");
  if (!rule || !target) return "a decision rule that names no value";
  const GameDecision decision{*rule, *target};
  if (decision.rule == DecisionRule::Target && decision.target <= 0) return "a target of no points";
  out = decision;
  return std::nullopt;
}

std::vector<int> TotalLeaders(const PointTotals& totals, bool isVictoryByLowest) {
  std::vector<int> leaders;
  if (totals.empty()) return leaders;
  auto better = [isVictoryByLowest](long long a, long long b) { return isVictoryByLowest ? a < b : a > b; };
  // Starting from a real total rather than 0 keeps negative totals and lowest-wins games right.
  // Totals of 30, 45 and 45 for groups 0 to 2 give {1, 2}, or {0} when lowest wins.
  long long best = totals.begin()->second;
  for (const auto& [group, total] : totals)
    if (better(total, best)) best = total;
  for (const auto& [group, total] : totals)
    if (total == best) leaders.push_back(group);
  return leaders;
}

bool IsTargetDecided(const PointTotals& totals, int target, bool isVictoryByLowest) {
  // The group that reaches the target need not lead: at target 100 with lowest winning, totals
  // 105, 40 and 60 end the game for the 40.
  const bool reached = std::any_of(totals.begin(), totals.end(), [target](const auto& entry) { return entry.second >= target; });
  return reached && TotalLeaders(totals, isVictoryByLowest).size() == 1;
}

}  // namespace Vessora::Tallykeep::V2
