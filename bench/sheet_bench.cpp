// The play screen's journal and score sheet, headless: a point change with its journal write
// (what a frame with a change spends on it) beside the same change with the journal off, the
// flush a pause adds, and opening the sheet of a 99-match, 12-group game (the step and its
// first full redraw) beside a plain frame of the same screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "frame_timing.h"
#include "headless_play_screen.h"
#include "platform/scene/object.h"
#include "scoring/match_controller.h"
#include "scoring/match_journal_keeper.h"
#include "scoring/score_sheet.h"
#include "scoring/score_sheet_controller.h"

namespace {

// The play screen with its journal and sheet at hand.
struct PlayScreen : HeadlessPlayScreen {
  PlayScreen(int groups, int confirmed) : HeadlessPlayScreen(BenchGame(groups, confirmed), 60) {
    auto& engine = backend.GetEngine();
    match = engine.FindByName("Match")->GetComponent<tk::MatchController>();
    journal = engine.FindByName("Play")->GetComponent<tk::MatchJournalKeeper>();
    sheets = engine.FindByName("Play")->GetComponent<tk::ScoreSheetController>();
    sheet = engine.FindByName("ScoreSheet")->GetComponent<tk::ScoreSheet>();
  }
  // One point more for the first group, as a tap would leave it.
  void ChangeAPoint() { match->RestorePoints(0, match->CurrentMatch()->Scores()[0]->points + 1); }

  tk::MatchController* match = nullptr;
  tk::MatchJournalKeeper* journal = nullptr;
  tk::ScoreSheetController* sheets = nullptr;
  tk::ScoreSheet* sheet = nullptr;
};

void BM_PointChangeWithJournalWrite(benchmark::State& state) {
  PlayScreen screen(2, 1);
  TimeFrames(state, [&] {
    screen.ChangeAPoint();
    screen.journal->Update(0);
  });
}
BENCHMARK(BM_PointChangeWithJournalWrite)->Iterations(20000);

void BM_PointChangeAlone(benchmark::State& state) {
  PlayScreen screen(2, 1);
  screen.journal->End();
  TimeFrames(state, [&] {
    screen.ChangeAPoint();
    screen.journal->Update(0);
  });
}
BENCHMARK(BM_PointChangeAlone)->Iterations(20000);

// Not a frame's cost: what going to the background spends on putting the journal on the disk.
void BM_JournalFlushOnPause(benchmark::State& state) {
  PlayScreen screen(2, 1);
  TimeFrames(state, [&] {
    screen.ChangeAPoint();
    screen.journal->OnApplicationPause(true);
  });
}
BENCHMARK(BM_JournalFlushOnPause)->Iterations(300);

void BM_OpenSheet99x12(benchmark::State& state) {
  PlayScreen screen(12, 98);
  std::vector<double> millis;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    screen.sheets->OpenSheet();
    screen.FrameAndDraw();
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    screen.sheet->Close();
    for (int i = 0; i < 10; ++i) screen.backend.Frame();
    state.ResumeTiming();
  }
  ReportPercentiles(state, std::move(millis));
}
BENCHMARK(BM_OpenSheet99x12)->Iterations(200);

void BM_PlayFrame12(benchmark::State& state) {
  PlayScreen screen(12, 98);
  TimeFrames(state, [&] {
    screen.FrameAndDraw();
  });
}
BENCHMARK(BM_PlayFrame12)->Iterations(500);

// A frame of the open sheet while it scrolls a row at a time.
void BM_SheetScrollFrame99x12(benchmark::State& state) {
  PlayScreen screen(12, 98);
  screen.sheets->OpenSheet();
  for (int i = 0; i < 10; ++i) screen.backend.Frame();
  std::size_t row = 0;
  TimeFrames(state, [&] {
    screen.sheet->ScrollToMatch(row = (row + 1) % 99);
    screen.FrameAndDraw();
  });
}
BENCHMARK(BM_SheetScrollFrame99x12)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
