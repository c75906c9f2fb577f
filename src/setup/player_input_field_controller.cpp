/*
 * Builds and tears down the list of name entries for a grouping, one entry per group rather than
 * per player. An update destroys the old entries, picks the template of the grouping and
 * instantiates it under this component's object. Awake has to run before the first update, because
 * it sets the parent that new entries hang from.
 */
#include "setup/player_input_field_controller.h"

#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

void PlayerInputFieldController::Awake() { _transform = &GetObject(); }

void PlayerInputFieldController::UpdatePlayerInputFields(TypePlayers typePlayers, int numberOfPlayers) {
  // Old entries go first, so the new ones can be numbered from 0 again without two sharing an
  // index.
  DestroyPlayerInputFields();
  switch (typePlayers) {
    case TypePlayers::Single: InstantiatePlayerInputFields(_templateSingle, numberOfPlayers); break;
    // A group fills one entry: 6 players make 3 entries here and 2 as trios. The division drops a
    // remainder.
    case TypePlayers::Doubles: InstantiatePlayerInputFields(_templateDoubles, numberOfPlayers / 2); break;
    case TypePlayers::Trios: InstantiatePlayerInputFields(_templateTrios, numberOfPlayers / 3); break;
  }
}

void PlayerInputFieldController::DestroyPlayerInputFields() {
  for (auto* entry : _players) GetEngine().Destroy(entry->GetObject());
  // The pointers refer to components of the objects just destroyed, so none may stay in the list.
  _players.clear();
}

void PlayerInputFieldController::InstantiatePlayerInputFields(const platform::Template& entryTemplate, int count) {
  for (int i = 0; i < count; ++i) {
    platform::Object& entry = GetEngine().Instantiate(entryTemplate, *_transform, "Entry");
    // Every template has to add a PlayerInputFieldDisplay, since the pointer is used unchecked.
    auto* display = entry.GetComponent<PlayerInputFieldDisplay>();
    display->SetIndex(i);
    _players.push_back(display);
  }
}

std::map<int, std::vector<std::string>> PlayerInputFieldController::GetPlayerNames() const {
  std::map<int, std::vector<std::string>> names;
  // Keys run from 0 in screen order, as each entry was given its loop position as index.
  for (const auto* entry : _players) names[entry->Index()] = entry->NamesOrPlaceholders();
  return names;
}

}  // namespace Vessora::Tallykeep::V2
