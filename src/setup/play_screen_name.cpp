/*
 * Picks the name of the play screen to load from a count of players and their grouping.
 * NumberOfGroups gives the number of columns, and FormatOne puts that number, or "N", into the
 * screen name.
 */
#include "setup/play_screen_name.h"

namespace Vessora::Tallykeep::V2 {

namespace {
constexpr int kNumberedPlayScreens = 4;
}

std::string FormatOne(const std::string& format, const std::string& value) {
  // Replaces the first "{0}" only, whose length is the 3 below; a format without one comes back
  // unchanged.
  std::string text = format;
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

std::string PlayScreenName(int numberOfPlayers, TypePlayers grouping) {
  int columns = NumberOfGroups(numberOfPlayers, grouping);
  // Four columns give "PlayG4"; five or more share "PlayGN".
  return FormatOne("PlayG{0}", columns <= kNumberedPlayScreens ? std::to_string(columns) : "N");
}

}  // namespace Vessora::Tallykeep::V2
