#pragma once
// A stored game's matches as lines of text, for reading: each match's number and clock time,
// then every group's points; the groups' totals at the end.
#include <string>
#include <string_view>

namespace Vessora::Tallykeep::V2 {

// The record's JSON text in; "Não foi possível ler esta partida." when it does not hold one.
std::string SheetText(std::string_view record);

}  // namespace Vessora::Tallykeep::V2
