/*
 * Numbers one name entry and reads back what was typed in it. SetIndex derives the title, the
 * field names and the placeholders from the entry's position, and has to run before
 * NamesOrPlaceholders, which falls back on those placeholders. Names leaves empty fields empty.
 */
#include "setup/player_input_field_display.h"

#include "platform/core/text.h"
#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

void PlayerInputFieldDisplay::SetIndex(int index) {
  std::string number = std::to_string(index + 1);
  _groupTitleDisplay->SetText(platform::FormatOne(_groupTitleFormat, number));
  for (size_t member = 0; member < _playerNames.size(); ++member) {
    _playerNames[member]->GetObject().SetName("Nome " + number + "." + std::to_string(member + 1));
    // Assumes that all entries have the same number of fields. With two fields, index 1 gives
    // players 3 and 4: 1 * 2 + 0 + 1 = 3.
    std::string player = std::to_string(index * _playerNames.size() + member + 1);
    _playerNames[member]->PlaceholderLabel()->SetText(platform::FormatOne(kPlayerPlaceholderFormat, player));
  }
  _index = index;
}

std::vector<std::string> PlayerInputFieldDisplay::Names() const {
  std::vector<std::string> names;
  for (const auto* field : _playerNames) names.push_back(field->Text());
  return names;
}

std::vector<std::string> PlayerInputFieldDisplay::NamesOrPlaceholders() const {
  std::vector<std::string> names;
  for (const auto* field : _playerNames) {
    // An empty text and one of only spaces and tabs both give npos here.
    bool blank = field->Text().find_first_not_of(" \t") == std::string::npos;
    // A name that is not blank keeps its spaces at either end.
    names.push_back(blank ? field->PlaceholderLabel()->Text() : field->Text());
  }
  return names;
}

}  // namespace Vessora::Tallykeep::V2
