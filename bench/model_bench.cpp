// The record of a long game (99 matches of 12 groups): its JSON text beside nlohmann/json
// dumping the same document built by hand, and saving plus loading its state (with the sync)
// beside writing the same bytes with a plain write and fsync.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "model/gambling.h"
#include "model/game_state.h"
#include "platform/data/files.h"

using namespace Vessora::Tallykeep::V2;

namespace {

constexpr int kMatches = 99;
constexpr int kGroups = 12;

Gambling LongGame() {
  Gambling g;
  g.SetGame(Game::Outros);
  g.SetType(Type::Running);
  g.SetNumberOfMatches(kMatches);
  g.SetTypePlayers(TypePlayers::Single);
  g.SetNumberOfPlayers(kGroups);
  PlayersMap players;
  // The accented letter puts text outside ASCII through the JSON writer.
  for (int i = 0; i < kGroups; ++i) players[i] = {"Jogador Número " + std::to_string(i + 1)};
  g.SetPlayers(players);
  for (int m = 0; m < kMatches; ++m) {
    auto match = std::make_shared<Match>();
    match->SetTime("00:12:34");
    for (int i = 0; i < kGroups; ++i) {
      auto score = std::make_shared<Score>();
      score->SetPlayer(i);
      // Points run from -100 to 399, so the text holds negative numbers and numbers of different
      // lengths: match 20, group 5 gives (740 + 55) % 500 - 100 = 195.
      score->SetPoints((m * 37 + i * 11) % 500 - 100);
      match->Scores().push_back(score);
    }
    g.Matches().push_back(match);
  }
  return g;
}

// The ordered type keeps keys in the order they are added here, where plain nlohmann::json would
// sort them. The dereferenced fields must be set, as LongGame does.
nlohmann::ordered_json ByHand(const Gambling& g) {
  nlohmann::ordered_json doc;
  doc["game"] = *g.game;
  doc["type"] = *g.type;
  doc["num_matches"] = g.num_matches;
  doc["type_players"] = *g.type_players;
  doc["num_players"] = g.num_players;
  doc["players"] = g.players;
  // This reference points into the document, whose members sit in a vector. Adding another key to
  // doc while it is in use could move them and leave it dangling, so matches comes last.
  auto& matches = doc["matches"] = nlohmann::ordered_json::array();
  for (const auto& m : g.matches) {
    nlohmann::ordered_json match;
    match["time"] = *m->time;
    auto& scores = match["scores"] = nlohmann::ordered_json::array();
    // A list of pairs that each start with a string becomes a JSON object, not an array of arrays.
    for (const auto& s : m->scores) scores.push_back({{"player", s->player}, {"points", s->points}});
    matches.push_back(std::move(match));
  }
  return doc;
}

void BM_RecordJsonText(benchmark::State& state) {
  Gambling g = LongGame();
  for (auto _ : state) benchmark::DoNotOptimize(g.ToString());
}
BENCHMARK(BM_RecordJsonText)->Unit(benchmark::kMicrosecond);

void BM_ReferenceNlohmannDumpOfTheSameDocument(benchmark::State& state) {
  // The tree is built before the loop, so the timing covers the dump alone.
  auto doc = ByHand(LongGame());
  for (auto _ : state) benchmark::DoNotOptimize(doc.dump());
}
BENCHMARK(BM_ReferenceNlohmannDumpOfTheSameDocument)->Unit(benchmark::kMicrosecond);

// Creates the folder on each call, which matters because each benchmark using it deletes the whole
// folder when done.
std::filesystem::path BenchFile(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("tallykeep-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

void BM_SaveAndLoadState(benchmark::State& state) {
  Gambling g = LongGame();
  auto file = BenchFile("GameState.dat");
  for (auto _ : state) {
    // The load reads back what this iteration has just saved, so one iteration is a full round
    // trip.
    SaveGameState(file, g, 1000);
    benchmark::DoNotOptimize(LoadGameState(file));
  }
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_SaveAndLoadState)->Unit(benchmark::kMillisecond);

void BM_ReferencePlainWriteAndFsync(benchmark::State& state) {
  Gambling g = LongGame();
  auto file = BenchFile("plain.dat");
  // Saved once, untimed, to obtain the exact bytes that the loop then writes over the same file.
  SaveGameState(file, g, 1000);
  std::string bytes = *platform::ReadFile(file);
  for (auto _ : state) {
    // Truncating makes each iteration write the full content again from an empty file.
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
    // Without the sync the write could end in the page cache, and the time would leave out the
    // disk.
    fsync(fd);
    close(fd);
  }
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_ReferencePlainWriteAndFsync)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
