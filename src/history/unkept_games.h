#pragma once
// Finished games the history could not keep (its database unusable, a full disk), held in a
// small file of the data folder until it can, so a restart loses none of them and none is kept
// twice (each carries its client id, its upload state and account).
//
//   if (!store || !store->Add(game)) HoldUnkept(game);   // false: not on disk either
//   StoreHeldGames(*HistoryStore::Shared());              // at start, back in the foreground...
//
// Contract:
// - HoldUnkept rewrites the file atomically with the game added (one of the same client id is
//   replaced); false, the file as it was, when it cannot be written.
// - StoreHeldGames adds the held games the store lacks (by client id) in one transaction and
//   then removes the file; true when no game is held afterwards. A file that is not ours or is
//   damaged is kept aside (logged) and holds nothing.
#include "history/history_store.h"

namespace Vessora::Tallykeep::V2 {

inline constexpr const char* kUnkeptGamesFile = "unkept-games.json";

bool HoldUnkept(const FinishedGame& game);
bool StoreHeldGames(HistoryStore& store);
bool HasHeldGames();

}  // namespace Vessora::Tallykeep::V2
