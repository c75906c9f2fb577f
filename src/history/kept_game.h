#pragma once
// The game just finished, kept in the shared history: stored as it ends, and its row kept in
// step with corrections made on the trophy screen.
//
//   if (!KeepFinishedGame(gambling, initialValue, byLowest, signedIn)) ...   // a notice waits
//   CorrectionUpload upload = KeptGameCorrected(gambling, initialValue, byLowest, stillOver);
#include "history/history_store.h"

namespace Vessora::Tallykeep::V2 {

// What becomes of a correction of the kept game on the web service.
enum class CorrectionUpload {
  None,          // the game is not for the service (kept only here, refused, or not kept)
  InUpload,      // not sent yet: the corrected record goes in its upload
  Queued,        // sent: the correction is queued
  OldPointsKept, // sent before service ids were kept: the service's copy stays as it was
};

// Stores the game just finished in the shared store, now. False when it could not be stored:
// the game is then held on disk to be stored later (unkept_games.h) if that can be written,
// sent from memory for a signed-in user, and LastUnkeptGame says so. A game reopened by a
// correction (KeptGameCorrected) replaces its own row when the same record is finished again.
bool KeepFinishedGame(const Gambling& gambling, int initialValue, bool victoryByLowest, bool signedIn);

// The game the last KeepFinishedGame could not store: `held` when it waits on disk and not
// only in memory, `why` the store's message for the user.
struct UnkeptGame {
  FinishedGame game;
  bool held = false;
  std::optional<std::string> why;
};
const std::optional<UnkeptGame>& LastUnkeptGame();
// Stores the last unkept game and every held one now; true once none waits (LastUnkeptGame
// then empty), false with a fresh `why`.
bool RetryUnkeptGames();
// A correction of the game kept last (its record still the same object): still over, its row
// takes the corrected record now and, if it was already sent, queues its correction; reopened,
// the row waits to be replaced when it ends again (and queues the correction then).
CorrectionUpload KeptGameCorrected(const Gambling& gambling, int initialValue, bool victoryByLowest, bool stillOver);

}  // namespace Vessora::Tallykeep::V2
