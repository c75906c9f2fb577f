#pragma once
// A fixed table of an enum's values and the names they are stored under.
//
//   constexpr NameTable<Rule, 2> kNames = {{{"sum", Rule::Sum}, {"target", Rule::Target}}};
//   NameOf(kNames, Rule::Sum);        // "sum"; a value outside the table: the first name
//   ValueNamed(kNames, "target");     // Rule::Target; a name outside the table: nullopt
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace Vessora::Tallykeep::V2 {

template <class Enum, std::size_t N>
using NameTable = std::array<std::pair<std::string_view, Enum>, N>;

template <class Enum, std::size_t N>
std::string_view NameOf(const NameTable<Enum, N>& names, Enum value) {
  for (const auto& entry : names)
    if (entry.second == value) return entry.first;
  return names.front().first;
}

template <class Enum, std::size_t N>
std::optional<Enum> ValueNamed(const NameTable<Enum, N>& names, std::string_view text) {
  for (const auto& entry : names)
    if (entry.first == text) return entry.second;
  return std::nullopt;
}

}  // namespace Vessora::Tallykeep::V2
