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

// Stores the game just finished in the shared store, now; false (a notice waits) when it could
// not be stored. A game reopened by a correction (KeptGameCorrected) replaces its own row when
// the same record is finished again.
bool KeepFinishedGame(const Gambling& gambling, int initialValue, bool victoryByLowest, bool signedIn);
// A correction of the game kept last (its record still the same object): still over, its row
// takes the corrected record now and, if it was already sent, queues its correction; reopened,
// the row waits to be replaced when it ends again (and queues the correction then).
CorrectionUpload KeptGameCorrected(const Gambling& gambling, int initialValue, bool victoryByLowest, bool stillOver);

}  // namespace Vessora::Tallykeep::V2
