#pragma once
// Small finished games and a private store for the history tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "model/record_builders.h"
#include "platform/data/assets.h"
#include "platform/data_test_support.h"

namespace history_test {

using namespace Vessora::Tallykeep::V2;

// A running game of `groups` (each a list of names), one match per entry of `matches`, each
// match one minute long.
inline Gambling GameOf(Game game, const std::vector<std::vector<std::string>>& groups,
                       const std::vector<std::vector<int>>& matches) {
  const auto grouping = static_cast<TypePlayers>(groups.front().size() - 1);
  Gambling gambling = model_test::NewGambling(game, Type::Running, static_cast<int>(matches.size()), grouping,
                                              static_cast<int>(groups.size() * groups.front().size()));
  PlayersMap players;
  for (size_t k = 0; k < groups.size(); ++k) players[static_cast<int>(k)] = groups[k];
  gambling.SetPlayers(players);
  for (const auto& points : matches) gambling.Matches().push_back(model_test::MatchOf(points, "00:01:00"));
  return gambling;
}

inline FinishedGame Finished(const Gambling& gambling, int64_t endedAt, bool signedIn = false) {
  return FinishedGame::Of(gambling, 0, false, endedAt, signedIn);
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { platform::Assets::SetRoot(TK_ASSETS_DIR); }  // the games' settings
  std::filesystem::path File() const { return folder / "history.sqlite"; }
  HistoryStore& Store() {
    if (!store) store = HistoryStore::Open(File());
    return *store;
  }
  data_test::TempFolder folder;
  std::unique_ptr<HistoryStore> store;
};

}  // namespace history_test
