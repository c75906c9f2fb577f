/*
 * Registers itself as the single instance in Awake, then serves the screens until it is destroyed.
 * Addresses are read from AppConfig in the constructor and the social settings on the first Social
 * call, so the configuration has to be loaded before the core is made. The current record and the
 * flags _continued and _onDisk move together: loading a save sets both flags, setting another
 * record clears them, and a successful save raises _onDisk, from which SavedBefore tells whose
 * save is in the file.
 */
#include "core/game_manager.h"

#include <stdexcept>

#include "core/analytics_tracker.h"
#include "core/app_config.h"
#include "model/game_state.h"
#include "model/match_correction.h"
#include "model/game_utils.h"
#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/net/http_client.h"
#include "platform/scene/engine.h"
#include "platform/services/social_client.h"

namespace Vessora::Tallykeep::V2 {
namespace {
GameManager* instance = nullptr;

// Addresses handed to the social client must be absolute.
void RequireAbsoluteUrl(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0 || scheme + 3 >= url.size())
    throw std::invalid_argument("Invalid URI: the format of the URI could not be determined: " + url);
}

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

platform::SocialClientSettings SocialSettings() {
  platform::SocialClientSettings settings;
  settings.appId = AppConfig::Get("FacebookAppId");
  settings.accessToken = AppConfig::Get("FacebookAccessToken");
  // An address that is not configured leaves the default of the client settings in place.
  if (auto graph = AppConfig::Get("FacebookGraphUrl"); !graph.empty()) settings.graphBaseUrl = graph;
  if (auto share = AppConfig::Get("FacebookShareDialogUrl"); !share.empty()) settings.shareDialogUrl = share;
  return settings;
}
}  // namespace

GameManager::GameManager()
    : _vessoraRequestUrl(AppConfig::Get("VessoraRequestUrl")),
      _logoUrl(AppConfig::Get("LogoUrl")),
      _googlePlayUrl(AppConfig::Get("GooglePlayUrl")) {}

GameManager::~GameManager() {
  // The comparison lets a rejected second manager be destroyed without unregistering the first.
  if (instance == this) instance = nullptr;
}

bool GameManager::SocialNetworkOffered() { return platform::IsRealAppId(AppConfig::Get("FacebookAppId")); }

platform::SocialClient& GameManager::Social() {
  // Made on first use, so Share does not depend on Start having run. The opener looks up the
  // engine when a link is opened, not here.
  if (!_social)
    _social = std::make_unique<platform::SocialClient>(platform::HttpClient::Shared(), SocialSettings(),
                                                       [](std::string url) { return platform::Engine::Current().GetDevice().OpenUrl(url); });
  return *_social;
}

void GameManager::Start() {
  // In a second manager Awake threw before setting this flag, so the social client is not
  // initialised again.
  if (!_isInstance) return;
  auto& social = Social();
  social.Init([this] { OnInitComplete(); }, [](bool shown) { OnHideUnity(shown); });
  platform::Log::Debug("FB.Init() called with " + social.AppId());
}

void GameManager::OnInitComplete() {
  auto& social = Social();
  platform::Log::Debug("Success - Check log for details");
  platform::Log::Debug("Success Response: OnInitComplete Called\n");
  platform::Log::Debug("OnInitCompleteCalled IsLoggedIn='" + TrueFalse(social.IsLoggedIn()) + "' IsInitialized='" +
                      TrueFalse(social.IsInitialized()) + "'");
  if (social.AccessToken()) platform::Log::Debug(social.AccessToken()->Describe());
}

void GameManager::OnHideUnity(bool isGameShown) {
  platform::Log::Debug("Success - Check log for details");
  platform::Log::Debug("Success Response: OnHideUnity Called " + TrueFalse(isGameShown) + "\n");
  platform::Log::Debug("Is game shown: " + TrueFalse(isGameShown));
}

bool GameManager::Share(const std::string& contentTitle, const std::string& contentDescription) {
  // Both addresses are checked before the client is touched, so a missing setting throws here
  // instead of reaching the share dialog.
  RequireAbsoluteUrl(_googlePlayUrl);
  RequireAbsoluteUrl(_logoUrl);
  return Social().ShareLink(_googlePlayUrl, contentTitle, contentDescription, _logoUrl);
}

void GameManager::LogEventGA(const std::string& category, const std::string& action, std::optional<std::string> label) {
  // Awake stores nothing but an AnalyticsTracker in _GAv4, so the cast below holds. When the
  // tracker was not found or is already destroyed, the event is dropped.
  auto tracker = _GAv4.lock();
  if (!tracker) return;
  static_cast<AnalyticsTracker*>(tracker.get())->LogEvent(category, action, std::move(label));
}

GameManager& GameManager::Instance() {
  if (!instance) throw std::logic_error("GameManager.Instance is not set");
  return *instance;
}

bool GameManager::HasInstance() { return instance != nullptr; }

void GameManager::Awake() {
  if (instance) throw std::logic_error("a second GameManager: the app core is made once, by StartAppCore");
  instance = this;
  _isInstance = true;
  // Looked up here rather than in Start, so that events of the first screen's own first
  // frame are not dropped; the analytics object is made before the core.
  if (auto* object = GetEngine().FindWithTag(kAnalyticsTag))
    if (auto* tracker = object->GetComponent<AnalyticsTracker>()) _GAv4 = tracker->Weak();
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::optional<GameData> GameManager::GetCurrentGameData() const {
  if (!_currentGambling) throw std::logic_error("Object reference not set to an instance of an object: no current game");
  return LoadGameData(GameUtils::DisplayName(_currentGambling->Game()));
}

std::string GameManager::CurrentDisplayName() const {
  if (!_currentGambling) throw std::logic_error("Object reference not set to an instance of an object: no current game");
  return GameUtils::DisplayName(_currentGambling->Game());
}

void GameManager::InitTaskBar(const std::string& title, Action returnAction) {
  TaskBar* taskBar = FindTaskBar();
  // A screen without a task bar is left alone and the return action is discarded.
  if (!taskBar) return;
  taskBar->SetTitle(title);
  taskBar->SetOnReturnAction(std::move(returnAction));
}

// GameStateFilename begins with the slash that separates it from the folder.
std::string GameManager::StatePath() { return platform::DataFolder::Path().string() + GameStateFilename; }

bool GameManager::SaveState() {
  // With no current record nothing is written, and that counts as success.
  return !_currentGambling || Written(SaveGameState(StatePath(), *_currentGambling, _initialValue));
}

bool GameManager::SaveConfirmedState(std::size_t confirmedMatches) {
  // Goes through Written like a full save, so a partial save also counts as this game's file.
  return !_currentGambling ||
         Written(SaveGameState(StatePath(), ConfirmedPart(*_currentGambling, confirmedMatches), _initialValue));
}

bool GameManager::Written(bool saved) {
  // A failed save keeps an earlier true, because the previous save is then still in the file.
  _onDisk = _onDisk || saved;
  return saved;
}

void GameManager::LoadState() {
  auto state = LoadGameState(StatePath());
  // Without a usable save the current record, the initial value and the flags stay as they were.
  if (!state) return;
  _currentGambling = std::make_shared<Gambling>(std::move(state->CurrentGambling()));
  _initialValue = state->InitialValue();
  // Marks the record as resumed, for TakeContinued, and as present in the file, for SavedBefore.
  _continued = _onDisk = true;
}

void GameManager::DeleteState() {
  // The record in memory stays, so a later SaveState writes the file anew.
  DeleteGameState(StatePath());
  _onDisk = false;
}

GameManager::EarlierSave GameManager::SavedBefore() const {
  if (!platform::FileExists(StatePath())) return EarlierSave::None;
  // Example: a game is loaded, then SetCurrentGambling receives a new record. The file still
  // exists but _onDisk is now false, so the answer is OfAnotherGame until the new record is saved.
  return _onDisk ? EarlierSave::OfThisGame : EarlierSave::OfAnotherGame;
}

}  // namespace Vessora::Tallykeep::V2
