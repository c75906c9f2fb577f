/*
 * Goes by scoring columns, not players: four players in two groups play on PlayG2, while five
 * columns give PlayGN.
 */
#include "shell/play_screen_name.h"
#include "platform/core/text.h"

namespace Vessora::Tallykeep::V2 {

namespace {
constexpr int kNumberedPlayScreens = 4;
}

std::string PlayScreenName(int numberOfPlayers, TypePlayers grouping) {
  int columns = NumberOfGroups(numberOfPlayers, grouping);
  return platform::FormatOne("PlayG{0}", columns <= kNumberedPlayScreens ? std::to_string(columns) : "N");
}

}  // namespace Vessora::Tallykeep::V2
