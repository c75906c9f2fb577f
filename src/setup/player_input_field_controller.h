#pragma once
// The list of name entries of the players screen, rebuilt from its templates whenever the
// count of players or the grouping changes (names typed so far are dropped).
#include <map>
#include <string>
#include <vector>

#include "model/game.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "setup/player_input_field_display.h"

namespace Vessora::Tallykeep::V2 {

class PlayerInputFieldController : public platform::Component {
 public:
  PlayerInputFieldController(platform::Template templateSingle, platform::Template templateDoubles,
                             platform::Template templateTrios)
      : _templateSingle(std::move(templateSingle)),
        _templateDoubles(std::move(templateDoubles)),
        _templateTrios(std::move(templateTrios)) {}

  void UpdatePlayerInputFields(TypePlayers typePlayers, int numberOfPlayers);
  // Group index to the group's names (placeholders for those left empty), from the entries on
  // screen.
  std::map<int, std::vector<std::string>> GetPlayerNames() const;
  const std::vector<PlayerInputFieldDisplay*>& Players() const { return _players; }

  void Awake() override;
  const char* TypeName() const override { return "PlayerInputFieldController"; }

 private:
  void DestroyPlayerInputFields();
  void InstantiatePlayerInputFields(const platform::Template& entryTemplate, int count);

  platform::Template _templateSingle;
  platform::Template _templateDoubles;
  platform::Template _templateTrios;
  platform::Object* _transform = nullptr;
  std::vector<PlayerInputFieldDisplay*> _players;
};

}  // namespace Vessora::Tallykeep::V2
