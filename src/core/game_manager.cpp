#include "core/game_manager.h"

#include <stdexcept>

#include "core/app_config.h"
#include "model/game_state.h"
#include "model/game_utils.h"
#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {
namespace {
GameManager* instance = nullptr;

// Addresses handed to the social client must be absolute.
void RequireAbsoluteUrl(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0 || scheme + 3 >= url.size())
    throw std::invalid_argument("Invalid URI: the format of the URI could not be determined: " + url);
}
}  // namespace

TaskBar* FindTaskBar() {
  auto* object = platform::Engine::Current().FindWithTag(kTaskBarTag);
  return object ? object->GetComponent<TaskBar>() : nullptr;
}

GameManager::GameManager()
    : _vessoraRequestUrl(AppConfig::Get("VessoraRequestUrl")),
      _logoUrl(AppConfig::Get("LogoUrl")),
      _googlePlayUrl(AppConfig::Get("GooglePlayUrl")) {}

GameManager::~GameManager() {
  if (instance == this) instance = nullptr;
}

GameManager& GameManager::Instance() {
  if (!instance) throw std::logic_error("GameManager.Instance is not set");
  return *instance;
}

bool GameManager::HasInstance() { return instance != nullptr; }

void GameManager::Awake() {
  if (instance) {
    GetEngine().Destroy(GetObject());
    return;
  }
  instance = this;
  isInstance_ = true;
  GetEngine().KeepAcrossScreens(GetObject());
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::optional<GameData> GameManager::GetCurrentGameData() const {
  if (!currentGambling_) throw std::logic_error("Object reference not set to an instance of an object: no current game");
  return LoadGameData(GameUtils::DisplayName(currentGambling_->Game()));
}

std::string GameManager::CurrentDisplayName() const {
  if (!currentGambling_) throw std::logic_error("Object reference not set to an instance of an object: no current game");
  return GameUtils::DisplayName(currentGambling_->Game());
}

void GameManager::InitTaskBar(const std::string& title, Action returnAction) {
  TaskBar* taskBar = FindTaskBar();
  if (!taskBar) return;
  taskBar->SetTitle(title);
  taskBar->SetOnReturnAction(std::move(returnAction));
}

std::string GameManager::StatePath() { return platform::DataFolder::Path().string() + GameStateFilename; }

void GameManager::SaveState() {
  if (currentGambling_) SaveGameState(StatePath(), *currentGambling_, initialValue_);
}

void GameManager::LoadState() {
  auto state = LoadGameState(StatePath());
  if (!state) return;
  currentGambling_ = std::make_shared<Gambling>(std::move(state->CurrentGambling()));
  initialValue_ = state->InitialValue();
}

void GameManager::DeleteState() { DeleteGameState(StatePath()); }

}  // namespace Vessora::Tallykeep::V2
