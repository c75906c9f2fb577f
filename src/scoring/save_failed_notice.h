#pragma once
// What the play screen tells the user when the game could not be saved (disk full, folder not
// writable): play goes on once the user has read it, and what stays on disk is said as it is
// (an earlier save of this game, another game's save, or nothing).
#include "core/task_bar.h"
#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

inline constexpr const char* kNotSavedTitle = "Partida não salva";

// Saves the current game and runs `then`; when the save fails, shows the notice on the screen
// of `anyObject` first and runs `then` once it is confirmed. A save that only repeats the last
// one (`confirmsAMatch` false: the play screen opening) is not told again while the user
// already knows that the game is not on disk.
void SaveStateOrTell(platform::Object& anyObject, bool confirmsAMatch, Action then);

// The same for a save already made (the score sheet's corrections, a reopened match): runs
// `then` at once when `saved`, otherwise after the user has confirmed the notice.
void TellIfNotSaved(platform::Object& anyObject, bool saved, bool changesTheGame, Action then);

}  // namespace Vessora::Tallykeep::V2
