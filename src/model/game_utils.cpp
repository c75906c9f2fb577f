/*
 * Holds one table of the games and answers each name lookup from it. Going from a game to a name
 * indexes the table directly, while a slug is found through a map built from the same rows and an
 * enumeration name by scanning them. A new game therefore needs its row here, placed at the
 * position of its enumeration value.
 */
#include "model/game_utils.h"

#include <array>
#include <map>

#include "model/errors.h"

namespace Vessora::Tallykeep::V2 {
namespace {

struct CatalogueEntry {
  Game game;
  std::string_view slug;
  std::string_view name;
  std::string_view displayName;
};

// Row order matters: a row out of place would give a game another game's slug and names. The array
// size must grow with the rows.
constexpr std::array<CatalogueEntry, 11> kCatalogue = {{
    {Game::Bridge, GameUtils::SlugBridge, "Bridge", "Bridge"},
    {Game::Buraco, GameUtils::SlugBuraco, "Buraco", "Buraco"},
    {Game::Cacheta, GameUtils::SlugCacheta, "Cacheta", "Cacheta"},
    {Game::Escopa, GameUtils::SlugEscopa, "Escopa", "Escopa"},
    {Game::MauMau, GameUtils::SlugMauMau, "MauMau", "Mau-Mau"},
    {Game::PifPaf, GameUtils::SlugPifPaf, "PifPaf", "Pif-Paf"},
    {Game::Poker, GameUtils::SlugPoker, "Poker", "Poker"},
    {Game::Sueca, GameUtils::SlugSueca, "Sueca", "Sueca"},
    {Game::Tranca, GameUtils::SlugTranca, "Tranca", "Tranca"},
    {Game::Truco, GameUtils::SlugTruco, "Truco", "Truco"},
    {Game::Outros, GameUtils::SlugOutros, "Outros", "Outros"},
}};

// Entries are in value order, so a value in range is its own index.
const CatalogueEntry& EntryOf(Game game) {
  const auto index = static_cast<std::int32_t>(game);
  // Guards against a number cast to Game that has no row, which would otherwise read outside the
  // table.
  if (index < 0 || index >= static_cast<std::int32_t>(kCatalogue.size())) {
    throw NotSupportedError("Game not supported: " + std::to_string(index));
  }
  return kCatalogue[static_cast<std::size_t>(index)];
}

const std::map<std::string_view, Game>& GamesBySlug() {
  // Built on first use and then shared. The string_view keys stay valid because they point at
  // string literals.
  static const std::map<std::string_view, Game> games = [] {
    std::map<std::string_view, Game> bySlug;
    for (const CatalogueEntry& entry : kCatalogue) bySlug.emplace(entry.slug, entry.game);
    return bySlug;
  }();
  return games;
}

}  // namespace

Game GameUtils::SlugToGame(std::optional<std::string_view> slug) {
  if (!slug) throw NotSupportedError("Game slug not supported: none");
  auto found = GamesBySlug().find(*slug);
  if (found == GamesBySlug().end()) throw NotSupportedError("Game slug not supported: '" + std::string(*slug) + "'");
  return found->second;
}

std::string GameUtils::GameToSlug(Game game) { return std::string(EntryOf(game).slug); }

std::string GameUtils::GameName(Game game) { return std::string(EntryOf(game).name); }

std::string GameUtils::DisplayName(Game game) { return std::string(EntryOf(game).displayName); }

std::optional<Game> GameUtils::GameFromName(std::string_view name) {
  for (const CatalogueEntry& entry : kCatalogue) {
    // Compares the enumeration name, not the display name: "MauMau" is found, "Mau-Mau" gives
    // nullopt.
    if (entry.name == name) return entry.game;
  }
  return std::nullopt;
}

int GameUtils::FindTermIndexArithmeticProgression(int term) {
  // A best of 5 needs (5 + 1) / 2 = 3 victories. The sum is taken in 64 bits, so the largest int
  // gives 1073741824.
  return static_cast<int>((static_cast<std::int64_t>(term) + 1) / 2);  // no overflow at INT_MAX
}

}  // namespace Vessora::Tallykeep::V2
