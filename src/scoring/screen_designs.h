#pragma once
// The designs of the scoring screens, registered by scoring_screens.cpp.
#include <string>

#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "scoring/end_game.h"
#include "scoring/victory_display.h"

namespace Vessora::Tallykeep::V2 {

// A play screen with room for `groups` groups: columns up to 4, rows in a scroll beyond.
void BuildPlayScreen(platform::Object& root, int groups);
void BuildTrophy(platform::Object& root);
// The design kit's text button in gold, for the step that moves the game on.
platform::Button& GoldButton(platform::Object& parent, std::string name, std::string caption);
// A group's points field on a white card, for whole numbers.
platform::TextField& BuildPointsField(platform::Object& box, float fontSize);
// The pieces of a play screen that only show: a group's name plate (names aligned `align`),
// its victories as stars or a count, and the match clock's pill at the top of `play`.
void BuildNamePlate(platform::Object& plate, platform::HAlign align);
VictoryDisplay& BuildVictoryDisplay(platform::Object& box, platform::HAlign align);
void BuildClock(platform::Object& play, platform::Label*& clock);
// Where a group's name plate, victories and total go on its card: a column `width` wide, or a
// row whose text is `width` wide.
struct GroupHeads {
  platform::Object* names;
  platform::Object* victories;
  platform::Object* total;
};
GroupHeads PlaceGroupHeads(platform::Object& card, bool column, float width);
// The vertical list in a scroll that rows of groups go into, filling `board`.
platform::Object& BuildGroupRows(platform::Object& board);
// The trophy `top` units down `content`, the winner and the victories (or total) beneath it,
// announced by the EndGame it puts on `content`.
EndGame& BuildTrophyResult(platform::Object& content, float top);

}  // namespace Vessora::Tallykeep::V2
