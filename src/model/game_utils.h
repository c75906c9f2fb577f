#pragma once
// The catalogue's names: slugs (stored in records, sent to the web service) and display names
// (the settings asset's name, shown in titles). Unknown slugs and games raise NotSupportedError.
#include <optional>
#include <string>
#include <string_view>

#include "model/game.h"

namespace Vessora::Tallykeep::V2 {

class GameUtils {
 public:
  static constexpr std::string_view SlugBridge = "bridge";
  static constexpr std::string_view SlugBuraco = "buraco";
  static constexpr std::string_view SlugCacheta = "cacheta";
  static constexpr std::string_view SlugEscopa = "escopa";
  static constexpr std::string_view SlugMauMau = "mau-mau";
  static constexpr std::string_view SlugPifPaf = "pif-paf";
  static constexpr std::string_view SlugPoker = "poker";
  static constexpr std::string_view SlugSueca = "sueca";
  static constexpr std::string_view SlugTranca = "tranca";
  static constexpr std::string_view SlugTruco = "truco";
  static constexpr std::string_view SlugOutros = "outros";

  // Exact match: case-sensitive, no trimming. No slug (nullopt) is not supported either.
  static Game SlugToGame(std::optional<std::string_view> slug);
  static std::string GameToSlug(Game game);
  // The enumeration name: "Bridge", ..., "MauMau", "PifPaf", ..., "Outros".
  static std::string GameName(Game game);
  // The settings asset's name: the enumeration name, but "Mau-Mau" and "Pif-Paf".
  static std::string DisplayName(Game game);
  // Inverse of GameName; nullopt for a text that names no game.
  static std::optional<Game> GameFromName(std::string_view name);
  // Victories that decide a best-of game of `term` matches: (term + 1) / 2.
  static int FindTermIndexArithmeticProgression(int term);
};

}  // namespace Vessora::Tallykeep::V2
