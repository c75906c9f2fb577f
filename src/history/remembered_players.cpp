/*
 * Keeps two values in one small store, each a JSON text of its own: the last table and the recent
 * names. Remember rebuilds both, reading the old names back through RecentNames to put the new
 * table's in front. The readers check types before use, so damaged content gives an empty result.
 */
#include "history/remembered_players.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "history/name_key.h"
#include "platform/data/settings.h"

namespace Vessora::Tallykeep::V2 {
namespace {

using Json = nlohmann::json;

constexpr platform::StoredValues kStore(RememberedPlayers::kFileName);
constexpr const char* kLastTableKey = "LastTable";
constexpr const char* kRecentNamesKey = "RecentNames";

std::string Trimmed(std::string_view name) {
  const size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(name.substr(first, name.find_last_not_of(" \t") - first + 1));
}

// Parses with exceptions off: text that is not JSON comes back discarded and becomes nullopt.
std::optional<Json> ReadJson(const char* key) {
  Json value = Json::parse(kStore.GetString(key), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::vector<std::string> Texts(const Json& array) {
  std::vector<std::string> texts;
  if (!array.is_array()) return texts;
  for (const Json& item : array)
    if (item.is_string()) texts.push_back(item.get<std::string>());
  return texts;
}

}  // namespace

bool RememberedPlayers::Remember(const RememberedTable& table) {
  std::vector<std::string> seats;
  for (const std::string& name : table.names) seats.push_back(Trimmed(name));
  std::vector<std::string> recent;
  std::vector<std::string> keys;
  // Takes a name unless it is blank, the list is full or its key is already in. The first spelling
  // offered wins, so the seats must be added before the older names: seats "Ana", "Bia" over
  // stored "ANA", "Caio" give "Ana", "Bia", "Caio".
  auto add = [&](const std::string& name) {
    std::string key = NameKey(name);
    if (key.empty() || recent.size() >= kMaxRecentNames || std::find(keys.begin(), keys.end(), key) != keys.end()) return;
    keys.push_back(std::move(key));
    recent.push_back(name);
  };
  for (const std::string& name : seats) add(name);
  for (const std::string& name : RecentNames()) add(name);
  Json last = {{"players", table.numberOfPlayers}, {"grouping", static_cast<int>(table.grouping)}, {"names", seats}};
  // The names are written only if the table was, so false can also mean that the table alone was
  // stored.
  return kStore.SetString(kLastTableKey, last.dump()) && kStore.SetString(kRecentNamesKey, Json(recent).dump());
}

std::optional<RememberedTable> RememberedPlayers::LastTable() {
  std::optional<Json> last = ReadJson(kLastTableKey);
  if (!last || !last->is_object()) return std::nullopt;
  // On this non-const object [] adds a missing key as null, which the integer check below then
  // refuses.
  const Json& players = (*last)["players"];
  const Json& grouping = (*last)["grouping"];
  if (!players.is_number_integer() || !grouping.is_number_integer()) return std::nullopt;
  const int group = grouping.get<int>();
  // The range is checked before the cast, so a stored number outside the enum never becomes a
  // TypePlayers.
  if (players.get<int>() <= 0 || group < 0 || group > static_cast<int>(TypePlayers::Trios)) return std::nullopt;
  return RememberedTable{players.get<int>(), static_cast<TypePlayers>(group), Texts((*last)["names"])};
}

std::vector<std::string> RememberedPlayers::RecentNames() {
  std::optional<Json> recent = ReadJson(kRecentNamesKey);
  return recent ? Texts(*recent) : std::vector<std::string>{};
}

}  // namespace Vessora::Tallykeep::V2
