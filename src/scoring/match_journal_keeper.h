#pragma once
// Keeps the open match's journal (model/match_journal.h) in step with the screen: every frame
// with a change appends its lines in one write, a pause or a move to the background flushes
// the file to the disk, and a resumed game gets its open match's points, clock and changes
// back. A journal that is not this match's is kept aside and never replayed; a write that
// fails (disk full) stops the journal and says so once, for a few seconds, in a notice that
// takes no taps, while the match goes on.
//
//   auto& journal = play.AddComponent<MatchJournalKeeper>(&noticeObject);
//   journal.Begin(*gambling, initialValue, matchController, /*replay=*/resumed);
//   journal.End();   // confirmed, finished or abandoned: the journal goes
#include <memory>
#include <string>
#include <vector>

#include "model/gambling.h"
#include "model/point_changes.h"
#include "platform/data/append_file.h"
#include "platform/scene/component.h"
#include "scoring/match_controller.h"

namespace Vessora::Tallykeep::V2 {

class MatchJournalKeeper : public platform::Component {
 public:
  static constexpr const char* kFileName = "GameState.journal";

  static constexpr float kNoticeSeconds = 5;
  static constexpr float kSyncSeconds = 1;
  static constexpr const char* kNotice = "Sem espaço para guardar os pontos: se o app fechar, as mudanças desta partida podem se perder.";

  explicit MatchJournalKeeper(platform::Object* notice) : notice_(notice) {}

  // Starts the journal of the record's last match (the open one). With `replay`, an earlier
  // journal of this very match is read back into `match` first. True when it was.
  bool Begin(const Gambling& gambling, int initialValue, MatchController& match, bool replay);
  // The confirmed matches changed (a correction, a reopened match): a new journal.
  void Restart(const Gambling& gambling, int initialValue);
  void End();

  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  const char* TypeName() const override { return "MatchJournalKeeper"; }

 private:
  static std::filesystem::path File();
  std::string Header(const Gambling& gambling, int initialValue) const;
  void Start(const std::string& header);
  // The lines that bring the journal up to the screen; empty when nothing changed.
  std::string Pending();
  void Write(const std::string& lines);
  void Failed();

  platform::Object* notice_;
  float noticeLeft_ = 0;
  bool unsynced_ = false;
  float sinceSync_ = 0;
  MatchController* match_ = nullptr;
  std::unique_ptr<platform::AppendFile> file_;
  std::vector<int> writtenPoints_;
  int writtenSeconds_ = -1;
  std::vector<PointChanges::Change> writtenChanges_;
};

}  // namespace Vessora::Tallykeep::V2
