/*
 * Connects the game being played with the history: it stores a finished game, updates the stored
 * row when that game is corrected, and keeps hold of a game that could not be stored. Two pieces
 * of process-wide state link the calls: the last finished game with its row id, and the last game
 * that failed to be stored. KeepFinishedGame sets both, KeptGameCorrected works only on that last
 * game, and RetryUnkeptGames tries the failed one again.
 */
#include "history/kept_game.h"

#include "core/account_session.h"
#include "history/unkept_games.h"
#include "history/upload_outbox.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {

// The client id and account are left empty for the caller to fill in.
FinishedGame FinishedGame::Of(const Gambling& gambling, int initialValue, bool victoryByLowest, int64_t endedAt,
                              bool signedIn) {
  FinishedGame game;
  game.game = gambling.game.value_or("");
  game.record = gambling.ToString();
  game.initialValue = initialValue;
  game.result = GameResult::Of(gambling, victoryByLowest);
  game.decision = gambling.decision;
  game.endedAt = endedAt;
  // Needs the result computed above: an end of 10000 with 3723 seconds played gives a start of
  // 6277.
  game.startedAt = endedAt - game.result.playedSeconds;
  game.upload = signedIn ? UploadState::Waiting : UploadState::LocalOnly;
  return game;
}

namespace {

// The row of the game finished last, and whether a correction reopened it.
struct LastKept {
  // Compared by address to recognise the same game, not read through.
  const Gambling* record = nullptr;
  // 0 means the game has no row in the store.
  int64_t id = 0;
  bool reopened = false;
};

LastKept& LastKeptGame() {
  static LastKept last;
  return last;
}

std::optional<UnkeptGame>& Unkept() {
  static std::optional<UnkeptGame> unkept;
  return unkept;
}

}  // namespace

bool KeepFinishedGame(const Gambling& gambling, int initialValue, bool victoryByLowest, bool signedIn) {
  HistoryStore* store = HistoryStore::Shared();
  LastKept& last = LastKeptGame();
  Unkept().reset();
  FinishedGame game = FinishedGame::Of(gambling, initialValue, victoryByLowest, platform::Clock::NowUtc().UnixSeconds(),
                                       signedIn);
  // Made here rather than in InsertGame, so the held copy, the upload from memory and a later
  // retry share one id.
  game.clientId = NewClientId();
  if (signedIn) game.account = AccountSession::Account();
  // A reopened game that ends again overwrites its own row. When Replace fails or the row is gone,
  // control falls through and the game is added as a new one.
  if (store && last.reopened && last.record == &gambling && store->Replace(last.id, game)) {
    last.reopened = false;
    store->QueueCorrection(last.id);
    return true;
  }
  std::optional<int64_t> id = store ? store->Add(game) : std::nullopt;
  last = {&gambling, id.value_or(0), false};
  if (id) return true;
  // Not lost: held on disk when that can still be written, and sent from memory meanwhile.
  Unkept() = UnkeptGame{game, HoldUnkept(game), store ? store->TakeNotice() : std::nullopt};
  if (signedIn) UploadOutbox::SendUnkept(game.record, game.clientId);
  return false;
}

const std::optional<UnkeptGame>& LastUnkeptGame() { return Unkept(); }

bool RetryUnkeptGames() {
  HistoryStore* store = HistoryStore::Shared();
  std::optional<UnkeptGame>& unkept = Unkept();
  if (!store) return false;
  // The client id shows whether the game has already reached the store; adding it twice would
  // break the UNIQUE rule.
  if (unkept && !store->HasClientId(unkept->game.clientId)) {
    std::optional<int64_t> id = store->Add(unkept->game);
    if (!id) {
      unkept->why = store->TakeNotice();
      return false;
    }
    // Gives the last game its row id, so later corrections can find it.
    if (LastKeptGame().id == 0) LastKeptGame().id = *id;
  }
  if (!StoreHeldGames(*store)) {
    if (unkept) unkept->why = store->TakeNotice();
    return false;
  }
  // Reached only once everything is stored; until then the unkept game stays available for another
  // retry.
  if (unkept) UploadOutbox::ForgetUnkept(unkept->game.clientId);
  unkept.reset();
  return true;
}

namespace {

// Sent and Correcting games can be corrected at the service only under a known service id; without
// one the answer is OldPointsKept.
CorrectionUpload CorrectionOf(const StoredGame& kept) {
  switch (kept.upload) {
    case UploadState::Waiting: return CorrectionUpload::InUpload;
    case UploadState::Sent:
    case UploadState::Correcting: return kept.serviceId.empty() ? CorrectionUpload::OldPointsKept : CorrectionUpload::Queued;
    case UploadState::LocalOnly:
    case UploadState::Refused: break;
  }
  return CorrectionUpload::None;
}

}  // namespace

CorrectionUpload KeptGameCorrected(const Gambling& gambling, int initialValue, bool victoryByLowest, bool stillOver) {
  HistoryStore* store = HistoryStore::Shared();
  LastKept& last = LastKeptGame();
  if (!store || last.record != &gambling || last.id == 0) return CorrectionUpload::None;
  std::optional<StoredGame> kept = store->Find(last.id);
  if (!kept) return CorrectionUpload::None;
  // The correction put the game back in play, so the row stays as it is until KeepFinishedGame
  // replaces it at the new end.
  if (!stillOver) {
    last.reopened = true;
    return CorrectionOf(*kept);
  }
  // Keeps the original end time, so only a change in played time moves the start. Copying the
  // stored upload state on the next line means Replace changes neither state nor account.
  FinishedGame game = FinishedGame::Of(gambling, initialValue, victoryByLowest, kept->endedAt, false);
  game.upload = kept->upload;
  // The new record must be in the row before its correction is queued.
  if (store->Replace(last.id, game)) store->QueueCorrection(last.id);
  return CorrectionOf(*kept);
}

}  // namespace Vessora::Tallykeep::V2
