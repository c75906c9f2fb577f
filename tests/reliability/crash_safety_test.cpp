// Saves interrupted by SIGKILL at random moments, and saves that the system refuses (no write
// permission, the file size limit standing in for a full disk): the game and the settings on
// disk are always the previous save or the new one, and a refused save is logged.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>

#include "model/game_state.h"
#include "model/record_builders.h"
#include "platform/core/log.h"
#include "platform/data/binary_record.h"
#include "platform/data/files.h"
#include "platform/data/settings.h"
#include "platform/data_test_support.h"

using namespace Vessora::Tallykeep::V2;
namespace fs = std::filesystem;

namespace {

constexpr int kSavesWanted = 1000;

Gambling GameWithMatches(int matches, int points) {
  Gambling gambling = model_test::NewGambling(Game::Truco, Type::BestOf, 99, TypePlayers::Doubles, 4);
  gambling.SetPlayers({{0, {"Ana", "Bia"}}, {1, {"Caio", "Duda"}}});
  for (int i = 0; i < matches; ++i) gambling.Matches().push_back(model_test::MatchOf({points, i}, "00:01:02"));
  return gambling;
}

// A counter the killed children add to, so the test knows how many saves completed.
class SharedCounter {
 public:
  SharedCounter()
      : value_(static_cast<std::atomic<int>*>(
            ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {
    new (value_) std::atomic<int>(0);
  }
  ~SharedCounter() { ::munmap(value_, sizeof(std::atomic<int>)); }
  void Add() { value_->fetch_add(1); }
  int Get() const { return value_->load(); }

 private:
  std::atomic<int>* value_;
};

// Kills savers in rounds until a thousand saves have completed between the kills.
void KillDuringSaves(const std::function<void(int)>& saveNumber, const std::function<void()>& check) {
  SharedCounter saves;
  for (int chunk = 0; chunk < 40 && saves.Get() < kSavesWanted; ++chunk) {
    data_test::KillWhileWriting(
        25,
        [&] {
          for (int n = 0;; ++n) {
            saveNumber(n);
            saves.Add();
          }
        },
        check);
    if (testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GE(saves.Get(), kSavesWanted);
}

class ReliabilitySaves : public testing::Test {
 protected:
  ReliabilitySaves() { platform::DataFolder::Set(folder_.Path()); }
  fs::path StateFile() const { return folder_ / "GameState.dat"; }

  data_test::TempFolder folder_;
};

TEST_F(ReliabilitySaves, KilledWhileSavingTheGameLeavesThePreviousOrTheNewSave) {
  const Gambling games[] = {GameWithMatches(3, 10), GameWithMatches(60, 20)};
  const std::string saves[] = {platform::ToBinary(GameState(games[0], 0)), platform::ToBinary(GameState(games[1], 500))};
  ASSERT_TRUE(SaveGameState(StateFile(), games[0], 0));
  KillDuringSaves([&](int n) { SaveGameState(StateFile(), games[(n + 1) % 2], (n + 1) % 2 * 500); },
                  [&] {
                    std::optional<GameState> state = LoadGameState(StateFile());
                    ASSERT_TRUE(state) << "the save was unreadable after a kill";
                    std::string bytes = platform::ToBinary(*state);
                    ASSERT_TRUE(bytes == saves[0] || bytes == saves[1]);
                  });
}

TEST_F(ReliabilitySaves, KilledWhileStoringSettingsLeavesThePreviousOrTheNewStore) {
  const std::string names[] = {"Ana", std::string(3000, 'b')};
  ASSERT_TRUE(platform::Settings::SetString("UserToken", "t0k"));
  ASSERT_TRUE(platform::Settings::SetString("Name", names[0]));
  KillDuringSaves([&](int n) { platform::Settings::SetString("Name", names[(n + 1) % 2]); },
                  [&] {
                    platform::LogCapture log;
                    std::string name = platform::Settings::GetString("Name");
                    ASSERT_TRUE(name == names[0] || name == names[1]) << name.substr(0, 20);
                    ASSERT_EQ(platform::Settings::GetString("UserToken"), "t0k");
                    ASSERT_FALSE(log.ContainsError("damaged"));
                  });
}

struct RefusedWrite {
  const char* name;
  // Run in the child before the save: makes the system refuse the write.
  std::function<void(const fs::path& folder)> refuse;
};

void LimitFileSize(const fs::path&) {
  // What a full disk does to a write, without a disk to fill: writes past 64 bytes fail.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{64, 64};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(91);
}

class ReliabilityRefusedSave : public ReliabilitySaves, public testing::WithParamInterface<RefusedWrite> {};

TEST_P(ReliabilityRefusedSave, KeepsTheOldSaveAndLogsAnError) {
  const Gambling old = GameWithMatches(2, 7);
  ASSERT_TRUE(SaveGameState(StateFile(), old, 0));
  ASSERT_TRUE(platform::Settings::SetString("Name", "Ana"));
  const std::string oldState = data_test::ReadRaw(StateFile());
  const std::string oldSettings = data_test::ReadRaw(folder_ / "settings.json");

  int status = data_test::RunInChild([&] {
    GetParam().refuse(folder_.Path());
    platform::LogCapture log;
    if (SaveGameState(StateFile(), GameWithMatches(50, 9), 0)) return 10;
    if (!log.ContainsError("Couldn't write " + StateFile().string())) return 11;
    if (platform::Settings::SetString("Name", std::string(200, 'x'))) return 12;
    if (!log.ContainsError("Couldn't write")) return 13;
    return 0;
  });
  data_test::RestoreWritePermission(folder_.Path());
  EXPECT_EQ(status, 0) << "10/12: a refused save reported success; 11/13: no error line";
  EXPECT_EQ(data_test::ReadRaw(StateFile()), oldState);
  EXPECT_EQ(data_test::ReadRaw(folder_ / "settings.json"), oldSettings);
  std::optional<GameState> state = LoadGameState(StateFile());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->CurrentGambling().Matches().size(), 2u);
  EXPECT_EQ(platform::Settings::GetString("Name"), "Ana");
}

// A read that fails for a passing reason (here: no file descriptor left) is not damage: the
// save and the settings stay where they are, to be read once the process can open files again.
TEST_F(ReliabilitySaves, AFailedReadSetsNothingAside) {
  ASSERT_TRUE(SaveGameState(StateFile(), GameWithMatches(2, 7), 0));
  ASSERT_TRUE(platform::Settings::SetString("UserToken", "t0k"));
  int status = data_test::RunInChild([&] {
    rlimit none{0, 0};
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) return 91;
    (void)LoadGameState(StateFile());
    (void)platform::Settings::GetString("UserToken");
    return 0;
  });
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(data_test::AsideCopiesOf(StateFile()).empty()) << "the saved game was set aside";
  EXPECT_TRUE(data_test::AsideCopiesOf(folder_ / "settings.json").empty()) << "the settings were set aside";
  ASSERT_TRUE(LoadGameState(StateFile()));
  EXPECT_EQ(platform::Settings::GetString("UserToken"), "t0k");
}

INSTANTIATE_TEST_SUITE_P(Refusals, ReliabilityRefusedSave,
                         testing::Values(RefusedWrite{"NoWritePermission", data_test::DropWritePermission},
                                         RefusedWrite{"DiskFull", LimitFileSize}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
