#pragma once
// The players screen's chips of remembered players: "Mesma mesa" (the last table, when this
// game can seat it) and the names used recently; a name goes into the first empty name field.
// The chips wrap onto at most two rows above the names, which move down to make room.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "setup/type_players_controller.h"

namespace Vessora::Tallykeep::V2 {

class RememberedPlayersDisplay : public platform::Component {
 public:
  RememberedPlayersDisplay(platform::Object* chips, platform::Object* names, TypePlayersController* players,
                           PlayerInputFieldController* fields)
      : chips_(chips), names_(names), players_(players), fields_(fields) {}

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "RememberedPlayersDisplay"; }

 private:
  // False when the row is full.
  bool AddChip(const std::string& name, const std::string& caption, std::function<void()> onTap);
  void TypeInFirstEmptyField(const std::string& name);

  platform::Object* chips_;
  platform::Object* names_;
  TypePlayersController* players_;
  PlayerInputFieldController* fields_;
  float x_ = 0;
  int rows_ = 0;
};

}  // namespace Vessora::Tallykeep::V2
