#pragma once
// One group's name plate: three alternative sub-objects with labels for one, two or three
// names; exactly one of them shows after a name operation.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

class PlayerNamesDisplay : public platform::Component {
 public:
  PlayerNamesDisplay(platform::Object* singleDisplay, platform::Object* doublesDisplay, platform::Object* triosDisplay)
      : _singleDisplay(singleDisplay), _doublesDisplay(doublesDisplay), _triosDisplay(triosDisplay) {}

  void SetSingleName(const std::string& player);
  void SetDoubleNames(const std::string& player1, const std::string& player2);
  void SetTrioNames(const std::string& player1, const std::string& player2, const std::string& player3);
  const char* TypeName() const override { return "PlayerNamesDisplay"; }

 private:
  void ShowOnly(platform::Object* display);
  void SetDisplayNames(platform::Object* display, const std::vector<std::string>& names);

  platform::Object* _singleDisplay;
  platform::Object* _doublesDisplay;
  platform::Object* _triosDisplay;
};

}  // namespace Vessora::Tallykeep::V2
