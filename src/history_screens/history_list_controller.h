#pragma once
// "Minhas partidas": the games kept on the phone, newest first, filtered by card game, in a
// virtual list; a tap opens the game's score sheet, read-only; a row's "✕" deletes the game
// after a confirmation.
//
// Rows are read from the store a page at a time and kept until the filter changes or a game
// is deleted, so scrolling through ten thousand games reads only the pages in sight.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "platform/scene/component.h"
#include "platform/time/date_time.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/virtual_list.h"

namespace Vessora::Tallykeep::V2 {

class BasicModal;
class GameFilterBar;
class ScoreSheet;

struct HistoryListParts {
  platform::VirtualList* list = nullptr;
  GameFilterBar* filter = nullptr;
  platform::Label* count = nullptr;
  platform::Label* empty = nullptr;
  ScoreSheet* sheet = nullptr;  // read-only
  BasicModal* confirmDelete = nullptr;
  BasicModal* notice = nullptr;
};

// One row of the list: icon, players, the game and date, the result and upload state.
class GameListItem : public platform::Component {
 public:
  GameListItem(platform::Image* icon, platform::Label* players, platform::Label* when, platform::Label* result)
      : icon_(icon), players_(players), when_(when), result_(result) {}
  void Show(const GameRow& game);
  const char* TypeName() const override { return "GameListItem"; }

 private:
  platform::Image* icon_;
  platform::Label* players_;
  platform::Label* when_;    // game and date
  platform::Label* result_;  // result and upload state
};

class HistoryListController : public platform::Component {
 public:
  static constexpr int kPageSize = 64;

  explicit HistoryListController(HistoryListParts parts) : parts_(parts) {}

  void Show(const std::optional<std::string>& game);
  void BindRow(platform::Object& row, int index);
  void OpenGame(int index);
  void AskDelete(int index);

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "HistoryListController"; }

 private:
  const GameRow* RowAt(int index);
  void Delete(const GameRow& game);

  HistoryListParts parts_;
  std::optional<std::string> game_;
  std::map<int, std::vector<GameRow>> pages_;
};

platform::DateTime LocalTime(int64_t utcSeconds);
// "dd/MM/yyyy HH:mm" in local time.
std::string LocalDateText(int64_t utcSeconds);

}  // namespace Vessora::Tallykeep::V2
