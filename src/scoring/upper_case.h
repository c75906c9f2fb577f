#pragma once
// Upper-casing of names as a Portuguese-speaking phone does it: ASCII and the accented
// letters of Latin-1 ("joão" → "JOÃO", "ç" → "Ç"); other characters stay as they are.
#include <string>
#include <string_view>

namespace Vessora::Tallykeep::V2 {

std::string UpperCase(std::string_view utf8);

}  // namespace Vessora::Tallykeep::V2
