/*
 * Shows one of three alternative displays and writes names into its labels. The public setters
 * differ only in the display and the names they hand to SetDisplayNames, which switches displays
 * through ShowOnly and then fills the labels by position.
 */
#include "scoring/player_names_display.h"

#include <stdexcept>

#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

void PlayerNamesDisplay::ShowOnly(platform::Object* display) {
  // All three pointers must be set, because each is dereferenced whichever display is chosen.
  for (auto* each : {_singleDisplay, _doublesDisplay, _triosDisplay}) each->SetActive(each == display);
}

void PlayerNamesDisplay::SetDisplayNames(platform::Object* display, const std::vector<std::string>& names) {
  ShowOnly(display);
  auto labels = display->GetComponentsInChildren<platform::Label>();
  // Spare labels are accepted and keep their text.
  if (labels.size() < names.size()) throw std::out_of_range("Name plate has fewer labels than names");
  for (size_t k = 0; k < names.size(); ++k) labels[k]->SetText(names[k]);
}

void PlayerNamesDisplay::SetSingleName(const std::string& player) { SetDisplayNames(_singleDisplay, {player}); }

void PlayerNamesDisplay::SetDoubleNames(const std::string& player1, const std::string& player2) {
  SetDisplayNames(_doublesDisplay, {player1, player2});
}

void PlayerNamesDisplay::SetTrioNames(const std::string& player1, const std::string& player2,
                                      const std::string& player3) {
  SetDisplayNames(_triosDisplay, {player1, player2, player3});
}

}  // namespace Vessora::Tallykeep::V2
