#pragma once
// The game chooser: a game button makes a new game record for its game and, for games that
// start from a given score, asks for the initial points before "Type"; the suggestion button
// asks for a missing game and mails it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "shell/initial_points_modal.h"

namespace Vessora::Tallykeep::V2 {

class ChooserController : public platform::Component {
 public:
  ChooserController(InitialPointsModal* modalInitialPoints, InitialPointsModal* modalGameSugestion)
      : _modalInitialPoints(modalInitialPoints), _modalGameSugestion(modalGameSugestion) {}

  // Throws NotSupportedError for a slug outside the catalogue, before anything changes.
  void SelectGame(const std::string& slug);
  void SelectOther();
  void ShowInitialPointsModal();
  void LoadTypeScene();
  void SendEmail();

  // Escapes text for a mailto address: blanks as "%20", reserved and non-ASCII bytes as "%xx".
  static std::string MyEscapeUrl(std::string_view url);
  // A signed 32-bit decimal, blanks around it allowed; nullopt for anything else.
  static std::optional<int> ParseInitialPoints(std::string_view text);

  void Awake() override;
  const char* TypeName() const override { return "ChooserController"; }

 private:
  InitialPointsModal* _modalInitialPoints;
  InitialPointsModal* _modalGameSugestion;
};

}  // namespace Vessora::Tallykeep::V2
