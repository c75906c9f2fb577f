#include "online/gambling_online_controller.h"
#include "platform/core/text.h"

#include <algorithm>

#include "core/game_manager.h"
#include "model/game_data.h"
#include "online/match_list_item.h"
#include "core/web_service.h"
#include "online/welcome.h"
#include "platform/scene/engine.h"
#include "platform/ui/picture.h"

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
    return left && (!right || *left > *right);
  });
}

}  // namespace

void GamblingOnlineController::Awake() { GameManager::Instance().InitTaskBar("Perfil", LoadMainScene); }

void GamblingOnlineController::Start() { StartRoutine(FetchAllGambling()); }

void GamblingOnlineController::LoadMainScene() { LoadMainScreen(); }

Routine GamblingOnlineController::FetchAllGambling() {
  return RunServiceRequest({"GET", GamblingResource, "", true},
                           {.succeeded = [this](const std::string& body) { FetchAllGamblingResponse(body); },
                            .refused = [this] {
                              _alertModal->Show("Atenção", "Você ainda não tem nenhuma partida iniciada.");
                              _alertModal->SetOnConfirm(LoadMainScene);
                            }});
}

void GamblingOnlineController::FetchAllGamblingResponse(const std::string& json) {
  LogReply("Fetch All Gambling Response: ", json);
  auto reply = ParseReplyObject(json);
  auto entries = reply ? reply->GetArray("gamblings") : std::nullopt;
  if (!entries) return;
  OrderNewestFirst(*entries);
  for (const JsonValue& entry : *entries)
    if (entry.IsObject()) AddItem(entry.GetString("id"), entry.GetString("game_name"), entry.GetString("created"));
}

void GamblingOnlineController::AddItem(const std::optional<std::string>& id, const std::optional<std::string>& gameName,
                                       const std::optional<std::string>& created) {
  auto* item = GetEngine().Instantiate(itemTemplate_, GetObject(), "Gambling").GetComponent<MatchListItem>();
  item->SetName(platform::ToUpper(gameName.value_or("")));
  // Shown as the service wrote it: no time-zone conversion.
  if (auto date = created ? ParseExact(*created, kCreatedPattern) : std::nullopt) item->SetCreatedDate(*date);
  if (gameName)
    if (auto data = LoadGameData(*gameName))
      if (auto icon = Picture::FromAsset(data->Icon())) item->SetIcon(icon);
  item->SetOnItemClick([this, id = id.value_or("")] { StartRoutine(FetchGambling(id)); });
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
  for (const JsonValue& match : *matches)
    _matchesModal->AddRunningMatchItem(match.IsObject() ? std::optional(match) : std::nullopt, number++);
  _matchesModal->SetTitle(platform::FormatOne(_matchesModal->TitleTemplate(), gambling->GetString("game_name").value_or("")));
  _matchesModal->GetObject().SetActive(true);
}

}  // namespace Vessora::Tallykeep::V2
