#pragma once
// One name entry of the players screen: a title with the group's number and one text field
// per member of the group.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

namespace Vessora::Tallykeep::V2 {

class PlayerInputFieldDisplay : public platform::Component {
 public:
  // `groupTitleFormat` holds "{0}" for the group's number counted from 1.
  static constexpr const char* kPlayerPlaceholderFormat = "Jogador {0}";

  PlayerInputFieldDisplay(std::string groupTitleFormat, platform::Label* groupTitleDisplay,
                          std::vector<platform::TextField*> playerNames)
      : _groupTitleFormat(std::move(groupTitleFormat)),
        _groupTitleDisplay(groupTitleDisplay),
        _playerNames(std::move(playerNames)) {}

  int Index() const { return _index; }
  // Sets the title, then the index. Each field is also named "Nome {group}.{member}" so that
  // automation can reach it, and shows "Jogador {n}" (n counts every player from 1) as its
  // placeholder.
  void SetIndex(int index);
  // The fields' texts exactly as typed, one per member.
  std::vector<std::string> Names() const;
  // The names a game starts with: a field left empty or blank gives its placeholder, so every
  // column can be told apart.
  std::vector<std::string> NamesOrPlaceholders() const;

  const std::vector<platform::TextField*>& Fields() const { return _playerNames; }

  const char* TypeName() const override { return "PlayerInputFieldDisplay"; }

 private:
  std::string _groupTitleFormat;
  platform::Label* _groupTitleDisplay;
  int _index = 0;
  std::vector<platform::TextField*> _playerNames;
};

}  // namespace Vessora::Tallykeep::V2
