#pragma once
// How a game is decided, beside its type: by matches won (the record's own rules), by the sum
// of points over a fixed number of matches, or by the first total to reach a target.
//
//   gambling.decision = {DecisionRule::Target, 3000};
//   PointTotals totals = gambling.Totals();                 // group -> points over all matches
//   std::vector<int> leaders = TotalLeaders(totals, data.VictoryByLowest());
//
// The rule is kept in the saved game, never in the record's JSON text: a game decided by
// points is uploaded as a running game of the matches played.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/json_value.h"

namespace Vessora::Tallykeep::V2 {

enum class DecisionRule { Victories, Sum, Target };

// Group index to its points over all matches.
using PointTotals = std::map<int, long long>;

struct GameDecision {
  DecisionRule rule = DecisionRule::Victories;
  int target = 0;  // points, for DecisionRule::Target only

  bool ByPoints() const { return rule != DecisionRule::Victories; }
  bool operator==(const GameDecision&) const = default;
};

// Stored names: "victories", "sum", "target".
std::string_view DecisionRuleName(DecisionRule rule);
std::optional<DecisionRule> DecisionRuleFromName(std::string_view name);

// {"rule": "<stored name>", "target": N}, as the saved game and a live table's start keep it.
nlohmann::ordered_json GameDecisionJson(const GameDecision& decision);
// The fault in `stored` (a rule that names no value, a target of no points), or nullopt once
// `out` holds what it says.
std::optional<std::string> ReadGameDecision(const platform::JsonValue& stored, GameDecision& out);

// The groups with the best total (highest, or lowest in a lowest-wins game), in group order.
std::vector<int> TotalLeaders(const PointTotals& totals, bool isVictoryByLowest);

// Whether the totals end a game played to `target`: some total has reached it and one group
// alone leads. A tie at the top plays on.
bool IsTargetDecided(const PointTotals& totals, int target, bool isVictoryByLowest);

}  // namespace Vessora::Tallykeep::V2
