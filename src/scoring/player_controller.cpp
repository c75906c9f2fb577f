/*
 * Collects the name plates under the object once, in Awake, then fills one plate per call with the
 * upper-cased names of one group. Awake has to run before InitPlayerManager, which looks the plate
 * up by index in the stored list.
 */
#include "scoring/player_controller.h"
#include "platform/core/text.h"

#include <stdexcept>

#include "core/game_manager.h"
#include "platform/scene/object.h"
#include "platform/scene/required_parts.h"

namespace Vessora::Tallykeep::V2 {

void PlayerController::Awake() {
  _playerNamesDisplay = platform::RequireInChildren<PlayerNamesDisplay>(*this, "name plates (PlayerNamesDisplay)");
}

void PlayerController::InitPlayerManager(int playerIndex) {
  const Gambling& gambling = *GameManager::Instance().CurrentGambling();
  const std::vector<std::string> names = gambling.Players().at(playerIndex);
  auto name = [&names](size_t k) { return platform::ToUpper(names.at(k)); };
  PlayerNamesDisplay* plate = _playerNamesDisplay.at(playerIndex);
  // Names are looked up before the plate is called, so a Trios group holding two names throws at
  // name(2) and leaves its plate unchanged.
  switch (gambling.TypePlayers()) {
    case TypePlayers::Single: plate->SetSingleName(name(0)); return;
    case TypePlayers::Doubles: plate->SetDoubleNames(name(0), name(1)); return;
    case TypePlayers::Trios: plate->SetTrioNames(name(0), name(1), name(2)); return;
  }
  throw std::out_of_range("Unknown grouping");
}

}  // namespace Vessora::Tallykeep::V2
