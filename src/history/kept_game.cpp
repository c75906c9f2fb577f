#include "history/kept_game.h"

#include "core/account_session.h"
#include "platform/time/clock.h"

namespace Vessora::Tallykeep::V2 {

FinishedGame FinishedGame::Of(const Gambling& gambling, int initialValue, bool victoryByLowest, int64_t endedAt,
                              bool signedIn) {
  FinishedGame game;
  game.game = gambling.game.value_or("");
  game.record = gambling.ToString();
  game.initialValue = initialValue;
  game.result = GameResult::Of(gambling, victoryByLowest);
  game.decision = gambling.decision;
  game.endedAt = endedAt;
  game.startedAt = endedAt - game.result.playedSeconds;
  game.upload = signedIn ? UploadState::Waiting : UploadState::LocalOnly;
  return game;
}

namespace {

// The row of the game finished last, and whether a correction reopened it.
struct LastKept {
  const Gambling* record = nullptr;
  int64_t id = 0;
  bool reopened = false;
};

LastKept& LastKeptGame() {
  static LastKept last;
  return last;
}

}  // namespace

bool KeepFinishedGame(const Gambling& gambling, int initialValue, bool victoryByLowest, bool signedIn) {
  HistoryStore* store = HistoryStore::Shared();
  LastKept& last = LastKeptGame();
  if (!store) return false;
  FinishedGame game = FinishedGame::Of(gambling, initialValue, victoryByLowest, platform::Clock::NowUtc().UnixSeconds(),
                                       signedIn);
  if (signedIn) game.account = AccountSession::Account();
  if (last.reopened && last.record == &gambling && store->Replace(last.id, game)) {
    last.reopened = false;
    store->QueueCorrection(last.id);
    return true;
  }
  std::optional<int64_t> id = store->Add(game);
  last = {&gambling, id.value_or(0), false};
  return id.has_value();
}

namespace {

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
  if (!stillOver) {
    last.reopened = true;
    return CorrectionOf(*kept);
  }
  FinishedGame game = FinishedGame::Of(gambling, initialValue, victoryByLowest, kept->endedAt, false);
  game.upload = kept->upload;
  if (store->Replace(last.id, game)) store->QueueCorrection(last.id);
  return CorrectionOf(*kept);
}

}  // namespace Vessora::Tallykeep::V2
