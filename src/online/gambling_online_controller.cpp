/*
 * Fetches the user's past games in pages and feeds them to a list that binds rows on demand. Start
 * asks for the first page and Update for later ones; each reply adds to _entries, which BindItem
 * reads by index. _lastId is the paging cursor, while _pageInFlight and _pagingOver keep Update
 * from asking again. Icons take a second path: binding a row notes the missing name, and Update
 * loads one and refreshes the list. Touching a row fetches that game and fills the popup.
 */
#include "online/gambling_online_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/web_service.h"
#include "model/game_data.h"
#include "online/match_list_item.h"
#include "online/welcome.h"
#include "platform/core/text.h"
#include "platform/net/url_escape.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

namespace {

std::optional<std::string> CreatedOf(const JsonValue& entry) {
  return entry.IsObject() ? entry.GetString("created") : std::nullopt;
}

// Newest first: "yyyy-MM-dd HH:mm:ss" texts compare like the dates they name; entries
// without one go last, and equal ones keep the reply's order.
void OrderNewestFirst(std::vector<JsonValue>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const JsonValue& a, const JsonValue& b) {
    auto left = CreatedOf(a), right = CreatedOf(b);
    // Two entries without a date compare false both ways, which the sort needs to treat them as
    // equal.
    return left && (!right || *left > *right);
  });
}

}  // namespace

void GamblingOnlineController::Awake() { GameManager::Instance().InitTaskBar("Perfil", LoadMainScene); }

void GamblingOnlineController::Start() { StartRoutine(FetchAllGambling()); }

void GamblingOnlineController::Update(float) {
  LoadOneIcon();
  // An empty list never asks for a page here, since the first one is Start's job.
  if (_pagingOver || _pageInFlight || _entries.empty()) return;
  // With 50 games listed, a last shown index of 29 gives 49 and waits; 30 gives 50 and fetches the
  // next page.
  if (static_cast<size_t>(_list->LastShownIndex()) + kRowsAhead < _entries.size()) return;
  StartRoutine(FetchAllGambling());
}

void GamblingOnlineController::LoadMainScene() { LoadMainScreen(); }

std::string GamblingOnlineController::PageResource() const {
  std::string resource = std::string(GamblingResource) + "?limit=" + std::to_string(kPageSize);
  // The first page has no cursor; later ones ask for what comes before the last id received.
  if (_lastId) resource += "&before=" + EscapeDataString(*_lastId);
  return resource;
}

Routine GamblingOnlineController::FetchAllGambling() {
  // Set as soon as the request is made, so the next Update does not ask for the same page again.
  _pageInFlight = true;
  const bool firstPage = !_lastId;
  // Shared by the refused and unreachable handlers, which each hold a copy of the pointer, so one
  // failure shows one dialog.
  auto warned = std::make_shared<bool>(false);
  return RunServiceRequest({"GET", PageResource(), "", true},
                           {// Only a reply with a full page of new games lets the paging go on.
                            .completed =
                                [this] {
                                  _pageInFlight = false;
                                  // Ends the paging by default; a good reply then sets _pagingOver
                                  // anew. This relies on completed running before succeeded, or
                                  // the paging would stop after one page.
                                  EndPaging();
                                },
                            .succeeded = [this](const std::string& body) { FetchAllGamblingResponse(body); },
                            .refused = [this, firstPage, warned] {
                              // A refused later page stays silent, as the games already listed
                              // remain usable.
                              if (!firstPage) return;
                              *warned = true;
                              _alertModal->Show("Atenção", "Você ainda não tem nenhuma partida iniciada.");
                              _alertModal->SetOnConfirm(LoadMainScene);
                            },
                            // A server error was answered by `refused` already; a service that
                            // could not be reached must not leave an empty screen without a word.
                            .unreachable = [this, firstPage, warned] {
                              if (!firstPage || *warned) return;
                              _alertModal->Show(kServiceUnreachableTitle, kServiceUnreachableText);
                              _alertModal->SetOnConfirm(LoadMainScene);
                            }});
}

void GamblingOnlineController::FetchAllGamblingResponse(const std::string& json) {
  LogReply("Fetch All Gambling Response: ", json);
  auto reply = ParseReplyObject(json);
  auto entries = reply ? reply->GetArray("gamblings") : std::nullopt;
  if (!entries) return EndPaging();
  std::optional<std::string> last;
  // Must run before the sort: the cursor is the last id in the reply's own order, which sorting
  // may move. Entries without an id are passed over.
  for (auto it = entries->rbegin(); it != entries->rend() && !last; ++it)
    if (it->IsObject()) last = it->GetString("id");
  // Sorts this page only; it is appended below the earlier ones, so rows already listed keep their
  // index.
  OrderNewestFirst(*entries);
  bool repeated = false;
  for (const JsonValue& entry : *entries) {
    if (!entry.IsObject()) continue;
    auto id = entry.GetString("id");
    // insert reports false for an id already listed, which skips the game and ends the paging
    // below. A game without an id cannot be checked and is listed anyway.
    if (id && !_knownIds.insert(*id).second) {
      repeated = true;
      continue;
    }
    AddItem(id, entry.GetString("game_name"), entry.GetString("created"));
  }
  // Exactly 50 entries with no repeat and a usable id let the paging go on; 30 mean the last page,
  // and 200 a service that ignored the limit.
  _pagingOver = repeated || !last || entries->size() != kPageSize;
  _lastId = last;
}

void GamblingOnlineController::AddItem(const std::optional<std::string>& id, const std::optional<std::string>& gameName,
                                       const std::optional<std::string>& created) {
  // Shown as the service wrote it: no time-zone conversion.
  _entries.push_back({id.value_or(""), platform::ToUpper(gameName.value_or("")),
                      created ? ParseExact(*created, kCreatedPattern) : std::nullopt, gameName});
  _list->SetCount(static_cast<int>(_entries.size()));
}

// Reads *_rowPicture, so BindItem must have set it first. The wanted names form a set, so many
// rows of one game ask for its icon once.
std::shared_ptr<Picture> GamblingOnlineController::IconFor(const std::optional<std::string>& gameName) {
  if (!gameName) return *_rowPicture;
  auto found = _icons.find(*gameName);
  if (found == _icons.end()) {
    _iconsWanted.insert(*gameName);
    return *_rowPicture;
  }
  return found->second ? found->second : *_rowPicture;
}

void GamblingOnlineController::LoadOneIcon() {
  if (_iconsWanted.empty()) return;
  const std::string gameName = *_iconsWanted.begin();
  _iconsWanted.erase(_iconsWanted.begin());
  auto data = LoadGameData(gameName);
  // A missing asset is stored as null, so IconFor finds an entry and does not ask for it again.
  _icons.emplace(gameName, data ? Picture::FromAsset(data->Icon()) : nullptr);
  // Rows bound before the icon arrived show the default picture until they are bound again.
  _list->Refresh();
}

void GamblingOnlineController::BindItem(Object& row, int index) {
  auto* item = row.GetComponent<MatchListItem>();
  // Taken once, before the first SetIcon below; a reused row may already show some game's icon.
  if (!_rowPicture) _rowPicture = item->Icon();
  const Entry& entry = _entries[static_cast<size_t>(index)];
  item->SetName(entry.name);
  item->SetCreatedDate(entry.created);
  item->SetIcon(IconFor(entry.gameName));
  // The id is copied into the handler, because the entry reference would dangle once a new page
  // makes _entries grow.
  item->SetOnItemClick([this, id = entry.id] { StartRoutine(FetchGambling(id)); });
}

Routine GamblingOnlineController::FetchGambling(const std::string& id) {
  return RunServiceRequest({"GET", ResourceWithId(GamblingByIdResource, id), "", true},
                           {.succeeded = [this](const std::string& body) { FetchGamblingResponse(body); }});
}

void GamblingOnlineController::FetchGamblingResponse(const std::string& json) {
  LogReply("Fetch Gambling Response: ", json);
  auto reply = ParseReplyObject(json);
  auto gambling = reply ? reply->Get("gambling") : std::nullopt;
  auto matches = gambling ? gambling->GetArray("matches") : std::nullopt;
  if (!matches) return;
  int number = 1;
  // Matches are numbered from 1, and one that is not an object still takes its number and an empty
  // item.
  for (const JsonValue& match : *matches)
    _matchesModal->AddRunningMatchItem(match.IsObject() ? std::optional(match) : std::nullopt, number++);
  _matchesModal->SetTitle(platform::FormatOne(_matchesModal->TitleTemplate(), gambling->GetString("game_name").value_or("")));
  _matchesModal->GetObject().SetActive(true);
}

}  // namespace Vessora::Tallykeep::V2
