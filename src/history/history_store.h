#pragma once
// The games kept on the phone: every finished game, signed in or not, with its whole record,
// when it started and ended, and whether it still has to reach the web service.
//
//   HistoryStore* store = HistoryStore::Shared();          // "history.sqlite" in the data folder
//   if (store) store->Add(FinishedGame::Of(gambling, initialValue, byLowest, now, signedIn));
//   for (const GameRow& row : store->Page(std::nullopt, 0, 40)) ...   // newest first
//
// Contract:
// - Each stored game has a client id of its own (36 characters of [0-9a-f-]), made when it is
//   added; replays are games of their own. Add writes the game and its groups in one
//   transaction: after a failure (a full disk among them) nothing of it is stored.
// - A damaged database is kept aside and a new one started (see SqliteDatabase); the notice
//   for the user waits in TakeNotice, as do notices of failed writes.
// - Times are UTC seconds since 1970. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/game_result.h"
#include "platform/data/sqlite_database.h"

namespace Vessora::Tallykeep::V2 {

enum class UploadState : int {
  LocalOnly = 0,  // finished while signed out; sent only when the user asks
  Waiting = 1,    // queued for the web service
  Sent = 2,
  Refused = 3,  // the service refused it for good; kept here
  Correcting = 4,  // sent, then corrected: the correction is queued (PUT under its service id)
};

struct FinishedGame {
  std::string clientId;  // empty: a new one is made
  std::string game;      // slug
  std::string record;    // the record's JSON text
  int initialValue = 0;
  int64_t startedAt = 0;
  int64_t endedAt = 0;
  UploadState upload = UploadState::LocalOnly;
  GameResult result;
  GameDecision decision;  // not in the record's JSON text
  std::string account;    // whose queue it joins (AccountSession::Account), for a queued game

  // The game just finished at `endedAt`; it started its played time earlier.
  static FinishedGame Of(const Gambling& gambling, int initialValue, bool victoryByLowest, int64_t endedAt,
                         bool signedIn);
};

// One line of the list of games.
struct GameRow {
  int64_t id = 0;
  std::string game;
  int64_t endedAt = 0;
  std::string players;
  std::string summary;
  UploadState upload = UploadState::LocalOnly;
};

struct StoredGame {
  int64_t id = 0;
  std::string clientId;
  std::string game;
  std::string record;
  int initialValue = 0;
  int64_t startedAt = 0;
  int64_t endedAt = 0;
  UploadState upload = UploadState::LocalOnly;
  int attempts = 0;
  GameDecision decision;
  std::string serviceId;  // the service's id once uploaded; empty before, or for games sent before ids were kept
};

// One group of one game, for the statistics; oldest game first.
struct GroupRow {
  int64_t gameId = 0;
  std::string game;
  int64_t endedAt = 0;
  long long playedSeconds = 0;
  int matches = 0;
  std::vector<std::string> members;
  int points = 0;
  bool won = false;
};

class HistoryStore {
 public:
  static constexpr const char* kFileName = "history.sqlite";

  // The store of the data folder, opened on first use; null (logged) when none can be made.
  static HistoryStore* Shared();
  // Closes the shared store, so the next Shared() opens the data folder's file again.
  static void CloseShared();
  static std::unique_ptr<HistoryStore> Open(const std::filesystem::path& file);

  // The id of the stored game, nullopt when it could not be stored (a notice waits).
  std::optional<int64_t> Add(FinishedGame game);
  // All of them or, after a failure, none.
  bool AddAll(std::vector<FinishedGame> games);
  // The game's record, times and groups replaced by `game`'s; its client id stays, and so does
  // its upload state unless `game` asks for a queue it was not in. False when it is gone.
  bool Replace(int64_t id, const FinishedGame& game);
  bool HasClientId(const std::string& clientId);
  std::vector<GameRow> Page(const std::optional<std::string>& game, int offset, int limit);
  int Count(const std::optional<std::string>& game);
  std::optional<StoredGame> Find(int64_t id);
  bool Delete(int64_t id);
  std::vector<GroupRow> Groups();
  std::vector<StoredGame> All();

  // The upload queue.
  // The queue belongs to accounts: a game goes only under the account that queued it (one
  // queued before accounts were kept, under any).
  std::optional<StoredGame> NextDue(int64_t now, const std::string& account);
  int CountIn(UploadState state);
  int CountWaitingFor(const std::string& account);
  // The games kept only here (played signed out) join `account`'s queue.
  int QueueLocalGames(const std::string& account);
  // The service has `sentRecord` under `serviceId` (empty: keep the id known). Sent, unless the
  // record was corrected meanwhile: then its correction is queued.
  void MarkSent(int64_t id, const std::string& serviceId, const std::string& sentRecord);
  // A sent game with a known service id queues its correction, due at once; false otherwise.
  bool QueueCorrection(int64_t id);
  void MarkRefused(int64_t id);
  void Postpone(int64_t id, int attempts, int64_t nextAttemptAt);
  void MakeWaitingDue();

  // A message for the user about the store, once; nullopt when there is none.
  std::optional<std::string> TakeNotice();

 private:
  explicit HistoryStore(std::unique_ptr<platform::SqliteDatabase> db) : db_(std::move(db)) {}
  bool Update(const std::string& sql, int64_t id);
  void NoteFailure(platform::SqlFailure failure);

  std::unique_ptr<platform::SqliteDatabase> db_;
  std::optional<std::string> notice_;
};

// A new client id: 32 random hex digits in the 8-4-4-4-12 groups of a UUID.
std::string NewClientId();

}  // namespace Vessora::Tallykeep::V2
