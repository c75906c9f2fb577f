#pragma once
// The picture of a game to share and its short text: the game's icon, name and date over the
// winner (or the tie) in a gold band and the score sheet, with the winner's column in gold.
//
//   GamePicture picture = DescribeGame(gambling, data.VictoryByLowest(), Clock::NowLocal());
//   auto png = DrawDesignAsPng([&](Object& root) { BuildGamePicture(root, picture); }, 1080, 1920);
//   GameShareText(picture);   // "Truco, 24/12/2026: Ana e Bia venceram!\nAna e Bia 2 x 1 Caio e Duda (vitórias)\n..."
#include <string>
#include <vector>

#include "model/gambling.h"
#include "platform/scene/object.h"
#include "platform/time/date_time.h"
#include "scoring/score_sheet_table.h"

namespace Vessora::Tallykeep::V2 {

struct GamePicture {
  std::string game;       // "Truco"
  std::string slug;       // "truco"
  std::string icon;       // picture asset
  platform::DateTime when;
  SheetTable table;
  std::vector<bool> winners;  // per group column; none after a tie
  std::string headline;       // "Ana e Bia venceram!", "Empate!"
  bool byPoints = false;      // the score is the totals, not the victories
};

// Matches the sheet would show beside the totals; more are summed up in one line.
inline constexpr int kPictureRows = 8;

GamePicture DescribeGame(const Gambling& gambling, bool victoryByLowest, platform::DateTime when);
void BuildGamePicture(platform::Object& root, const GamePicture& picture);
std::string GameShareText(const GamePicture& picture);
// "tallykeep-truco-20261224-2130.png"
std::string GamePictureFileName(const GamePicture& picture);

}  // namespace Vessora::Tallykeep::V2
