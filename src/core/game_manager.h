#pragma once
// The app core: the one object that lives for the whole run. It holds the current game record
// and the typed initial value, starts the social client, finds the analytics client, and
// offers what every screen shares: the current game's settings, the task bar set-up, sharing,
// analytics events and the saved game state.
//
//   auto& core = GameManager::Instance();
//   core.SetCurrentGambling(std::make_shared<Gambling>());
//   GameData data = core.GetCurrentGameData().value();
//   core.LogEventGA("No Jogo", "Iniciou", "Truco");
//
// Made once at start by StartAppCore (core/app_core.h) on a root kept across screens; a second
// GameManager is an error and never starts.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/task_bar.h"
#include "model/gambling.h"
#include "model/game_data.h"
#include "platform/scene/component.h"

namespace platform {
class AnalyticsClient;
class SocialClient;
}

namespace Vessora::Tallykeep::V2 {

class GameManager : public platform::Component {
 public:
  static constexpr const char* GameStateFilename = "/GameState.dat";
  static constexpr const char* kAnalyticsTag = "GAv4";

  GameManager();
  ~GameManager() override;

  // The single instance; throws when none exists yet.
  static GameManager& Instance();
  static bool HasInstance();

  const std::string& VessoraRequestUrl() const { return _vessoraRequestUrl; }
  const std::shared_ptr<Gambling>& CurrentGambling() const { return _currentGambling; }
  void SetCurrentGambling(std::shared_ptr<Gambling> gambling) {
    if (gambling != _currentGambling) _continued = _onDisk = false;
    _currentGambling = std::move(gambling);
  }
  int InitialValue() const { return _initialValue; }
  void SetInitialValue(int value) { _initialValue = value; }

  // The current game's settings; nullopt when its asset is missing. Throws without a current
  // game, and NotSupportedError for a slug outside the catalogue.
  std::optional<GameData> GetCurrentGameData() const;
  // The display name of the current game ("Buraco", "Mau-Mau", ...).
  std::string CurrentDisplayName() const;
  void InitTaskBar(const std::string& title, Action returnAction);
  // Whether a real app id of the social network is configured: without one, sharing a link and
  // signing in through it lead nowhere and are not offered.
  static bool SocialNetworkOffered();
  // False when the system could not open the share dialog.
  bool Share(const std::string& contentTitle, const std::string& contentDescription);
  void LogEventGA(const std::string& category, const std::string& action, std::optional<std::string> label);

  // False when the file could not be written; the earlier save is then still on disk.
  bool SaveState();
  // Saves the record with its first `confirmedMatches` matches, leaving out the open one;
  // false as SaveState.
  bool SaveConfirmedState(std::size_t confirmedMatches);
  void LoadState();
  void DeleteState();
  // What the saved-game file holds while the current record may not be on disk: nothing, an
  // earlier save of the current record, or the save of another game.
  enum class EarlierSave { None, OfThisGame, OfAnotherGame };
  EarlierSave SavedBefore() const;
  // Whether the current record is the saved game, loaded and not yet opened by a play screen
  // (the one that asks is that screen); false once another record is set.
  bool TakeContinued() { return std::exchange(_continued, false); }

  platform::SocialClient& Social();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "GameManager"; }

 private:
  static std::string StatePath();
  // Notes a save of the current record that worked and passes `saved` on.
  bool Written(bool saved);
  void OnInitComplete();
  static void OnHideUnity(bool isGameShown);

  std::string _vessoraRequestUrl;
  std::string _logoUrl;
  std::string _googlePlayUrl;
  std::weak_ptr<platform::Component> _GAv4;
  std::shared_ptr<Gambling> _currentGambling;
  int _initialValue = 0;
  bool _continued = false;
  // The file holds the current record as saved or loaded at some point.
  bool _onDisk = false;
  bool _isInstance = false;
  std::unique_ptr<platform::SocialClient> _social;
};

}  // namespace Vessora::Tallykeep::V2
