#pragma once
// Upper case of a name or a value as the phone shows it: ASCII and the accented letters of
// Latin-1 ("joão" → "JOÃO"); other characters are kept.
#include <string>
#include <string_view>

namespace Vessora::Tallykeep::V2::online {

std::string UpperText(std::string_view utf8);

}  // namespace Vessora::Tallykeep::V2::online
