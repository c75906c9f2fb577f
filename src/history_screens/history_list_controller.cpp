/*
 * Feeds the virtual list with stored games and handles opening and deleting them. The filter calls
 * Show, which resets the cached pages and the count; the list then asks for rows by index through
 * BindRow, and RowAt loads the page that holds each one. OpenGame and AskDelete turn an index into
 * a row the same way. Rows carry only what the list shows, so opening a game fetches its full
 * record by id. The store can be missing, and each method checks for it or for the null row that
 * follows.
 */
#include "history_screens/history_list_controller.h"

#include "core/task_bar.h"
#include "history/unkept_games.h"
#include "history_screens/game_filter_bar.h"
#include "model/game_data.h"
#include "platform/data/record_json.h"
#include "scoring/game_share.h"
#include "scoring/score_sheet.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/time/date_time.h"
#include "platform/ui/picture.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {


std::string UploadText(UploadState state) {
  switch (state) {
    case UploadState::Sent: return "Enviada";
    case UploadState::Waiting: return "Aguardando envio";
    case UploadState::Correcting: return "Correção aguardando envio";
    case UploadState::Refused: return "Recusada pelo serviço";
    // Leaves the switch for the text below, which also answers for a value outside the enum.
    case UploadState::LocalOnly: break;
  }
  return "Só neste aparelho";
}

}  // namespace

DateTime LocalTime(int64_t utcSeconds) {
  // Seconds become ticks counted from the Unix epoch. The Utc kind matters: it tells ToLocal what
  // to convert from.
  return DateTime(DateTime::kUnixEpochTicks + utcSeconds * DateTime::kTicksPerSecond, DateTimeKind::Utc).ToLocal();
}

std::string LocalDateText(int64_t utcSeconds) { return LocalTime(utcSeconds).Format("dd/MM/yyyy HH:mm"); }

void HistoryListController::Awake() {
  parts_.filter->OnChange([this](const std::optional<std::string>& game) { Show(game); });
  if (TaskBar* bar = FindTaskBar()) {
    bar->SetTitle("Minhas partidas");
    bar->SetOnReturnAction([] { Engine::Current().LoadScreen("Main"); });
  }
}

void HistoryListController::Start() {
  // Games finished while the history could not keep them come in first.
  if (HistoryStore* store = HistoryStore::Shared(); store && HasHeldGames()) StoreHeldGames(*store);
  // Runs after the held games are stored, so they are in the first count and the first pages.
  Show(std::nullopt);
  if (HistoryStore* store = HistoryStore::Shared()) {
    if (auto notice = store->TakeNotice()) parts_.notice->ShowNotice("Atenção", *notice);
  } else {
    parts_.notice->ShowNotice("Atenção", "Não foi possível abrir o histórico de partidas.");
  }
}

void HistoryListController::Show(const std::optional<std::string>& game) {
  // Delete passes game_ itself, which makes this a harmless self-assignment.
  game_ = game;
  // Pointers from RowAt point into these pages and are dead after this line.
  pages_.clear();
  HistoryStore* store = HistoryStore::Shared();
  const int count = store ? store->Count(game) : 0;
  parts_.count->SetText(count == 1 ? "1 partida" : std::to_string(count) + " partidas");
  parts_.empty->GetObject().SetActive(count == 0);
  // Comes last, so that rows bound from here on are read with the new filter and an empty cache.
  parts_.list->SetCount(count);
}

// Index 130 is on page 2, read from offset 128, at place 2. An index past the end finds a short or
// empty page and gives null. The pointer stays good while more pages load, because map entries do
// not move, but not beyond the next Show.
const GameRow* HistoryListController::RowAt(int index) {
  HistoryStore* store = HistoryStore::Shared();
  if (!store || index < 0) return nullptr;
  const int page = index / kPageSize;
  auto found = pages_.find(page);
  if (found == pages_.end()) found = pages_.emplace(page, store->Page(game_, page * kPageSize, kPageSize)).first;
  const size_t at = static_cast<size_t>(index % kPageSize);
  return at < found->second.size() ? &found->second[at] : nullptr;
}

void GameListItem::Show(const GameRow& game) {
  icon_->SetPicture(Picture::FromAsset("icons/" + game.game + ".svg"));
  players_->SetText(game.players);
  when_->SetText(GameDisplayName(game.game) + " · " + LocalDateText(game.endedAt));
  result_->SetText(game.summary + " · " + UploadText(game.upload));
}

void HistoryListController::BindRow(Object& row, int index) {
  const GameRow* game = RowAt(index);
  auto* item = row.GetComponent<GameListItem>();
  if (game && item) item->Show(*game);
}

void HistoryListController::OpenGame(int index) {
  const GameRow* row = RowAt(index);
  HistoryStore* store = HistoryStore::Shared();
  std::optional<StoredGame> game = row && store ? store->Find(row->id) : std::nullopt;
  // Shared, because the share handler below keeps the game after this method returns.
  auto gambling = std::make_shared<Gambling>();
  auto json = game ? JsonValue::Parse(game->record) : std::nullopt;
  // An empty json stands for several failures at once: no row, no store, no stored game or text
  // that does not parse. Past this check, row and game are both set.
  if (!json || !RecordFromJson(*json, *gambling) || gambling->players.empty()) {
    parts_.notice->ShowNotice("Atenção", "Não foi possível ler esta partida.");
    return;
  }
  std::optional<GameData> data = LoadGameData(GameDisplayName(row->game));
  // A game without loaded data counts as won by the highest points.
  const bool byLowest = data && data->VictoryByLowest();
  // The decision comes from the stored game and replaces whatever the record's JSON gave.
  gambling->decision = game->decision;
  parts_.sheet->Show(gambling, {.victoryByLowest = byLowest, .readOnly = true});
  const DateTime ended = LocalTime(game->endedAt);
  parts_.sheet->SetOnShare([this, gambling, byLowest, ended] { ShareGamePicture(*gambling, byLowest, ended, *parts_.notice); });
}

void HistoryListController::AskDelete(int index) {
  const GameRow* row = RowAt(index);
  if (!row) return;
  // A copy, since the page holding the row may be dropped before the user confirms, for instance
  // by a change of filter.
  const GameRow game = *row;
  parts_.confirmDelete->SetOnConfirm([this, game] { Delete(game); });
  parts_.confirmDelete->Show("Excluir partida?", "A partida de " + GameDisplayName(game.game) + " de " +
                                                     LocalDateText(game.endedAt) + " (" + game.players +
                                                     ") será apagada deste aparelho. Isso não pode ser desfeito.");
}

void HistoryListController::Delete(const GameRow& game) {
  HistoryStore* store = HistoryStore::Shared();
  if (!store) return;
  if (!store->Delete(game.id)) {
    // The store's own notice explains the failure when there is one; taking it here also shows it
    // at the right moment.
    parts_.notice->ShowNotice("Atenção", store->TakeNotice().value_or("Não foi possível excluir a partida."));
    return;
  }
  // Every later row moves up by one place, so all cached pages are stale, not just the one that
  // held the game.
  Show(game_);
}

}  // namespace Vessora::Tallykeep::V2
