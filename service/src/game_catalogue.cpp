/*
 * Looks a slug up in a fixed table and returns a view of a string literal, valid for the whole
 * run.
 */
#include "game_catalogue.h"

#include <array>
#include <utility>

namespace tk::service {
namespace {

// The size must equal the rows given: a spare row would be empty and match an empty slug.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kGames = {{
    {"bridge", "Bridge"},
    {"buraco", "Buraco"},
    {"cacheta", "Cacheta"},
    {"escopa", "Escopa"},
    {"mau-mau", "Mau-Mau"},
    {"pif-paf", "Pif-Paf"},
    {"poker", "Poker"},
    {"sueca", "Sueca"},
    {"tranca", "Tranca"},
    {"truco", "Truco"},
    {"outros", "Outros"},
}};

}  // namespace

std::optional<std::string_view> DisplayNameOfSlug(std::string_view slug) {
  for (const auto& [known, display] : kGames) {
    if (known == slug) return display;
  }
  return std::nullopt;
}

}  // namespace tk::service
