#pragma once
// The key under which a player's name is counted: "Zé", "ZÉ" and " ze " are one player.
//
//   NameKey("  Zé  Maria ") == NameKey("ZE MARIA")   // "ze maria"
//
// Letters lose their case and their accents (Latin letters of Latin-1 and Latin Extended-A;
// "ç" counts as "c"), runs of blanks become one and the ends are trimmed. Other characters,
// invalid UTF-8 included, are kept as they are.
#include <string>
#include <string_view>

namespace Vessora::Tallykeep::V2 {

std::string NameKey(std::string_view name);

}  // namespace Vessora::Tallykeep::V2
