#pragma once
// The players screen: steps through the counts of players the game allows, offers the
// groupings allowed for the count (the smallest one in effect), and starts the game with the
// names typed, on the play screen for its number of scoring columns.
#include <vector>

#include "history/remembered_players.h"
#include "model/game_data.h"
#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "setup/player_input_field_controller.h"

namespace Vessora::Tallykeep::V2 {

struct GroupingToggles {
  platform::Toggle* single;
  platform::Toggle* doubles;
  platform::Toggle* trios;
};

class TypePlayersController : public platform::Component {
 public:
  TypePlayersController(platform::Label* numPlayersDisplay, GroupingToggles toggles,
                        PlayerInputFieldController* playerNames)
      : _numPlayersDisplay(numPlayersDisplay),
        _singleDisplay(toggles.single),
        _doublesDisplay(toggles.doubles),
        _triosDisplay(toggles.trios),
        _playerNames(playerNames) {}

  void AddPlayer();
  void RemovePlayer();
  void SetSingle(bool value);
  void SetDoubles(bool value);
  void SetTrios(bool value);
  void UpdateTypePlayers();
  void UpdateSettings(TypePlayers typePlayers, int numberOfPlayers);
  static void ActivateTypePlayers(platform::Toggle& toggle, bool value);
  // Starts the game and remembers its table.
  void StartGame();
  // True when the game seats this many players in this grouping.
  bool CanSeat(int numberOfPlayers, V2::TypePlayers grouping) const;
  // Steps to the table's count and grouping and types its names in seat order ("Mesma mesa");
  // false, changing nothing, when the game cannot seat it.
  bool SeatTable(const RememberedTable& table);
  static void LoadPlayScene(int numberOfPlayers, TypePlayers typePlayers);
  static void LoadTypeScene();

  int NumberOfPlayers() const { return _numberOfPlayers; }
  V2::TypePlayers Grouping() const { return _typePlayers; }

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "TypePlayersController"; }

 private:
  void StepTo(int index, const char* sound);
  int IndexOf(int numberOfPlayers, V2::TypePlayers grouping) const;
  platform::Toggle& ToggleOf(V2::TypePlayers grouping) const;

  std::vector<TypePlayersData> _data;
  int _indexData = 0;
  TypePlayersData _currentData;
  int _numberOfPlayers = 0;
  V2::TypePlayers _typePlayers = V2::TypePlayers::Single;
  platform::Label* _numPlayersDisplay;
  platform::Toggle* _singleDisplay;
  platform::Toggle* _doublesDisplay;
  platform::Toggle* _triosDisplay;
  PlayerInputFieldController* _playerNames;
};

}  // namespace Vessora::Tallykeep::V2
