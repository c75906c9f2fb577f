/*
 * Keeps an append-only text journal of the open match by comparing the screen with the points,
 * seconds and changes last written. Begin replays an earlier journal when its header fits, then
 * Start writes the file anew; after that Update appends the difference each frame, and a pause
 * also syncs it. Pending both works out the difference and marks it as written, so its result has
 * to go to the file. A null file_ means nothing is journalled, which is how a failed write leaves
 * things until the next Start.
 */
#include "scoring/match_journal_keeper.h"

#include "model/match_correction.h"
#include "model/match_journal.h"
#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {
namespace {
// Once per run: a full disk stays full for a while.
bool toldOfFailure = false;
}  // namespace

std::filesystem::path MatchJournalKeeper::File() { return platform::DataFolder::File(kFileName); }

// The last match in the list is the open one, so the key covers just those before it: with 3
// matches it covers 2. An empty list gives 0, as the unsigned size minus one would wrap.
std::string MatchJournalKeeper::Header(const Gambling& gambling, int initialValue) const {
  const std::size_t confirmed = gambling.matches.empty() ? 0 : gambling.matches.size() - 1;
  return JournalHeader(GameKey(ConfirmedPart(gambling, confirmed), initialValue), gambling.matches.size());
}

// The old journal is read before Start, which writes over the same path. A replay needs at least
// one match in the record, since the last one's scores give the number of groups.
bool MatchJournalKeeper::Begin(const Gambling& gambling, int initialValue, MatchController& match, bool replay) {
  match_ = &match;
  const std::string header = Header(gambling, initialValue);
  bool replayed = false;
  if (replay && platform::FileExists(File())) {
    const int groups = static_cast<int>(gambling.matches.back()->scores.size());
    std::optional<std::string> text = platform::ReadFile(File());
    std::optional<JournalReplay> journal = text ? ReadJournal(*text, header, groups) : std::nullopt;
    if (journal) {
      for (const auto& [group, points] : journal->points) match.RestorePoints(group, points);
      match.SetElapsed(journal->seconds);
      match.RestoreChanges(journal->changes);
      replayed = true;
    } else {
      std::optional<std::filesystem::path> aside = platform::KeepAside(File());
      platform::Log::Error("The open match's journal is not this match's or is damaged; it is ignored" +
                           (aside ? " and kept as " + aside->string() : std::string()));
    }
  }
  // Runs with or without a replay. After one, Pending reads the restored match, so the new file
  // holds its present state, not the old sequence of lines.
  Start(header);
  return replayed;
}

void MatchJournalKeeper::Restart(const Gambling& gambling, int initialValue) {
  if (match_) Start(Header(gambling, initialValue));
}

void MatchJournalKeeper::Start(const std::string& header) {
  // Forgets what the previous file held, so the new one doesn't lean on it. The -1 differs from a
  // clock at 0, which therefore still gets its line.
  writtenPoints_.clear();
  writtenSeconds_ = -1;
  writtenChanges_.clear();
  file_.reset();
  // Written whole or not at all, so a kill now leaves the journal before or the one after.
  if (platform::WriteFileAtomically(File(), header + Pending())) file_ = platform::AppendFile::Open(File());
  if (!file_) Failed();
}

void MatchJournalKeeper::End() {
  file_.reset();
  match_ = nullptr;
  platform::RemoveFile(File());
}

std::string MatchJournalKeeper::Pending() {
  std::string lines;
  const ScoreList& scores = match_->CurrentMatch()->Scores();
  writtenPoints_.resize(scores.size(), match_->InitialValue() - 1);
  for (std::size_t g = 0; g < scores.size(); ++g) {
    if (scores[g]->points == writtenPoints_[g]) continue;
    writtenPoints_[g] = scores[g]->points;
    lines += PointsLine(static_cast<int>(g), scores[g]->points);
  }
  // Cut to whole seconds: 12.2 and 12.9 both give 12, so the clock adds a line when the second
  // changes, not on each frame.
  const int seconds = static_cast<int>(match_->Elapsed());
  if (seconds != writtenSeconds_) {
    writtenSeconds_ = seconds;
    lines += ClockLine(seconds);
  }
  const auto& changes = match_->Changes().All();
  // Finds the shared start of both lists, undoes what was written past it and adds what is new.
  // With A B C written and A D on the screen, common is 1: two undo lines, then a line for D.
  std::size_t common = 0;
  while (common < changes.size() && common < writtenChanges_.size() && changes[common] == writtenChanges_[common]) ++common;
  for (std::size_t k = writtenChanges_.size(); k > common; --k) lines += UndoLine();
  for (std::size_t k = common; k < changes.size(); ++k) lines += ChangeLine(changes[k]);
  writtenChanges_ = changes;
  return lines;
}

void MatchJournalKeeper::Write(const std::string& lines) {
  if (!file_ || lines.empty()) return;
  if (file_->Append(lines)) return;
  Failed();
}

void MatchJournalKeeper::Failed() {
  // The match goes on without a journal: a half-written line would spoil the rest anyway.
  file_.reset();
  platform::Log::Error("The open match's journal can't be written; this match's changes may be lost on a crash");
  if (toldOfFailure || !notice_) return;
  toldOfFailure = true;
  notice_->SetActive(true);
  noticeLeft_ = kNoticeSeconds;
}

void MatchJournalKeeper::Update(float dt) {
  // Comes before the file_ check because a failure clears file_ while the notice still has to
  // count down.
  if (noticeLeft_ > 0 && (noticeLeft_ -= dt) <= 0) notice_->SetActive(false);
  if (!file_ || !match_ || !match_->CurrentMatch()) return;
  const std::string lines = Pending();
  Write(lines);
  // A backend that keeps the folder elsewhere (the web build) copies it at most once a second.
  unsynced_ = unsynced_ || !lines.empty();
  // The time is added only while something is unsynced, so lines written within the same second
  // share one call.
  if (unsynced_ && (sinceSync_ += dt) >= kSyncSeconds) {
    platform::FilesChanged();
    unsynced_ = false;
    sinceSync_ = 0;
  }
}

void MatchJournalKeeper::OnApplicationPause(bool paused) {
  if (!file_ || !match_ || !paused) return;
  Write(Pending());
  // Write may just have failed and dropped the file, hence the second check.
  if (file_) file_->Sync();
}

void MatchJournalKeeper::OnDestroy() {
  if (file_ && match_ && match_->CurrentMatch()) Write(Pending());
}

}  // namespace Vessora::Tallykeep::V2
