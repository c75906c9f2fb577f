#pragma once
// The "Trophy" screen's logic: announces the group that won the most matches of the current
// record, or the best total in a game decided by points (or "Empate!"), and offers a new game,
// a replay of the same set-up, or sharing.
#include <map>

#include "model/match_correction.h"
#include "platform/scene/component.h"
#include "shell/basic_modal.h"
#include "platform/ui/label.h"

namespace Vessora::Tallykeep::V2 {

class EndGame : public platform::Component {
 public:
  static constexpr const char* kShareTitle = "Tallykeep - Vessora Play";
  static constexpr const char* kUploadedCopyKeepsOldPoints = "A cópia enviada ao serviço mantém os pontos antigos.";
  static constexpr const char* kCorrectionWillBeSent = "A correção será enviada ao serviço.";

  EndGame(platform::Label* namesDisplay, platform::Label* pointsDisplay)
      : namesDisplay(namesDisplay), pointsDisplay(pointsDisplay) {}

  // The largest count, 0 for an empty table.
  static int GetBestPoints(const std::map<int, int>& players);
  void NewGame();
  void Replay();
  // The link shared through the social network (offered only with a real app id).
  void Share();
  // The game's picture and text, shared through the device; `notice` says where they went.
  void SharePicture(BasicModal& notice);

  // Fills the labels from the current record (again after a correction).
  void Announce();
  // A confirmed match was corrected here: a game still over is announced again and `notice`
  // says that the correction will reach the service (or, for a game uploaded before the
  // service's ids were kept, that its copy keeps the old points); a game no longer over is
  // saved and plays on with its next match.
  void OnMatchCorrected(const Vessora::Tallykeep::V2::MatchCorrection& outcome, Vessora::Tallykeep::V2::BasicModal& notice);

  void Start() override;
  const char* TypeName() const override { return "EndGame"; }

 private:
  platform::Label* namesDisplay;
  platform::Label* pointsDisplay;
};

// On a finishing button: "TERMINAR JOGO" for Buraco and Tranca, the design's text otherwise.
class EndButtonTextSelector : public platform::Component {
 public:
  explicit EndButtonTextSelector(platform::Label* buttonText) : _buttonText(buttonText) {}
  void Start() override;
  const char* TypeName() const override { return "EndButtonTextSelector"; }

 private:
  platform::Label* _buttonText;
};

}  // namespace Vessora::Tallykeep::V2
