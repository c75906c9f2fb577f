/*
 * Keeps the chosen count of players, the grouping and the name entries in step, and turns them
 * into a game. _indexData selects a row of _data; every change of row goes through
 * UpdateTypePlayers, which shows the allowed groupings, and UpdateSettings, which stores the
 * choice and rebuilds the entries. A tap on a grouping enters at UpdateSettings through its
 * setter. StartGame reads the entries and the stored choice, writes the record and leaves the
 * screen.
 */
#include "setup/type_players_controller.h"

#include <string>

#include "core/game_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "shell/play_screen_name.h"
#include "shell/sounds.h"

namespace Vessora::Tallykeep::V2 {

void TypePlayersController::Awake() {
  TaskBar* taskBar = FindTaskBar();
  // The screen also works without a task bar.
  if (!taskBar) return;
  taskBar->SetTitle("Jogadores");
  taskBar->SetOnReturnAction(&TypePlayersController::LoadTypeScene);
}

void TypePlayersController::Start() {
  // Needs at least one row, as the first is selected right away.
  _data = GameManager::Instance().GetCurrentGameData().value().Players();
  _indexData = 0;
  _currentData = _data[0];
  UpdateTypePlayers();
}

void TypePlayersController::AddPlayer() {
  if (_indexData + 1 >= static_cast<int>(_data.size())) return;
  StepTo(_indexData + 1, sounds::kPositive);
}

void TypePlayersController::RemovePlayer() {
  if (_indexData == 0) return;
  StepTo(_indexData - 1, sounds::kNegative);
}

void TypePlayersController::StepTo(int index, const char* sound) {
  sounds::Play(sound);
  _indexData = index;
  // UpdateTypePlayers reads _currentData, so the row has to be copied before the call.
  _currentData = _data[_indexData];
  UpdateTypePlayers();
}

void TypePlayersController::UpdateTypePlayers() {
  // The order decides the grouping: each allowed one overrides the one before, so the smallest
  // wins. If 6 players may form all three, 2 trios are built, then 3 doubles, and 6 single entries
  // remain.
  ActivateTypePlayers(*_triosDisplay, _currentData.Trios());
  SetTrios(_currentData.Trios());
  ActivateTypePlayers(*_doublesDisplay, _currentData.Doubles());
  SetDoubles(_currentData.Doubles());
  ActivateTypePlayers(*_singleDisplay, _currentData.Single());
  SetSingle(_currentData.Single());
}

void TypePlayersController::ActivateTypePlayers(platform::Toggle& toggle, bool value) {
  toggle.GetObject().SetActive(value);
  toggle.SetIsOn(value);
}

void TypePlayersController::SetSingle(bool value) {
  // Switching a grouping off is ignored; the one switched on does the rebuilding.
  if (value) UpdateSettings(TypePlayers::Single, _currentData.NumberOfPlayers());
}

void TypePlayersController::SetDoubles(bool value) {
  if (value) UpdateSettings(TypePlayers::Doubles, _currentData.NumberOfPlayers());
}

void TypePlayersController::SetTrios(bool value) {
  if (value) UpdateSettings(TypePlayers::Trios, _currentData.NumberOfPlayers());
}

void TypePlayersController::UpdateSettings(TypePlayers typePlayers, int numberOfPlayers) {
  _typePlayers = typePlayers;
  _numberOfPlayers = numberOfPlayers;
  _numPlayersDisplay->SetText(std::to_string(numberOfPlayers));
  _playerNames->UpdatePlayerInputFields(typePlayers, numberOfPlayers);
  // Enter goes from name to name and starts the game from the last one.
  for (PlayerInputFieldDisplay* entry : _playerNames->Players())
    for (platform::TextField* field : entry->Fields()) field->SetEnterMovesOn([this] { StartGame(); });
}

namespace {
bool Allows(const TypePlayersData& data, TypePlayers grouping) {
  switch (grouping) {
    case TypePlayers::Single: return data.Single();
    case TypePlayers::Doubles: return data.Doubles();
    case TypePlayers::Trios: return data.Trios();
  }
  return false;
}
}  // namespace

int TypePlayersController::IndexOf(int numberOfPlayers, TypePlayers grouping) const {
  for (size_t i = 0; i < _data.size(); ++i)
    if (_data[i].NumberOfPlayers() == numberOfPlayers && Allows(_data[i], grouping)) return static_cast<int>(i);
  return -1;
}

bool TypePlayersController::CanSeat(int numberOfPlayers, TypePlayers grouping) const {
  return IndexOf(numberOfPlayers, grouping) >= 0;
}

platform::Toggle& TypePlayersController::ToggleOf(TypePlayers grouping) const {
  if (grouping == TypePlayers::Trios) return *_triosDisplay;
  return grouping == TypePlayers::Doubles ? *_doublesDisplay : *_singleDisplay;
}

bool TypePlayersController::SeatTable(const RememberedTable& table) {
  const int index = IndexOf(table.numberOfPlayers, table.grouping);
  if (index < 0) return false;
  // Stepping rebuilds the entries and drops their text, so it has to come before the names are
  // typed.
  StepTo(index, sounds::kClick);
  // StepTo leaves the smallest grouping in effect. Switching the table's toggle on reaches
  // UpdateSettings through the handler set in BuildTypePlayersScreen, which builds the entries
  // filled below.
  if (_typePlayers != table.grouping) ToggleOf(table.grouping).SetIsOn(true);
  // Seats run on across entries: in doubles, names 0 and 1 fill the first entry and 2 and 3 the
  // second. Seats beyond the list are emptied, and names beyond the last field are left out.
  size_t seat = 0;
  for (PlayerInputFieldDisplay* entry : _playerNames->Players())
    for (platform::TextField* field : entry->Fields())
      field->SetText(seat < table.names.size() ? table.names[seat++] : std::string());
  return true;
}

void TypePlayersController::StartGame() {
  sounds::Play(sounds::kNext);
  RememberedTable table{_numberOfPlayers, _typePlayers, {}};
  for (const PlayerInputFieldDisplay* entry : _playerNames->Players())
    for (const std::string& name : entry->Names()) table.names.push_back(name);
  RememberedPlayers::Remember(table);
  auto& gambling = *GameManager::Instance().CurrentGambling();
  // The game itself gets placeholders for blank fields, unlike the remembered table.
  gambling.SetPlayers(_playerNames->GetPlayerNames());
  gambling.SetNumberOfPlayers(_numberOfPlayers);
  gambling.SetTypePlayers(_typePlayers);
  // Comes last, so the record is complete before the play screen is asked for.
  LoadPlayScene(_numberOfPlayers, _typePlayers);
}

void TypePlayersController::LoadPlayScene(int numberOfPlayers, TypePlayers typePlayers) {
  platform::Engine::Current().LoadScreen(PlayScreenName(numberOfPlayers, typePlayers));
}

void TypePlayersController::LoadTypeScene() { platform::Engine::Current().LoadScreen("Type"); }

}  // namespace Vessora::Tallykeep::V2
