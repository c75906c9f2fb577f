#pragma once
// The play screen's side of a live table: the "Ao vivo" button (which also marks a game that
// is shared), the dialog with the QR code and the followers' address, and the screen's state
// handed to the live share (live/live_share.h) while the screen is shown.
//
//   BuildLiveShare(root, play, clockMiddle);     // in the play screen's design
//   LiveShareController::GameEnded(gambling, initialValue);   // the game was finished
#include <string>

#include "live/live_share.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "scoring/match_controller.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

struct LiveShareParts {
  platform::Image* button;        // the pill: quiet while not shared, marked while shared
  platform::Label* caption;
  BasicModal* dialog;             // Confirm: stop sharing; Cancel: close
  platform::Image* qr;            // the followers' address as a QR code
  platform::Label* link;          // and as text
  platform::Object* stopButton;
  BasicModal* notice;             // why sharing stopped or did not start
};

class LiveShareController : public platform::Component {
 public:
  static constexpr const char* kCaption = "Ao vivo";
  static constexpr const char* kTitle = "Compartilhar ao vivo";
  static constexpr const char* kCreating = "Preparando a mesa ao vivo…";
  static constexpr const char* kHowTo = "Quem está na mesa aponta a câmera do celular para o código ou abre o endereço:";

  explicit LiveShareController(LiveShareParts parts) : parts_(parts) {}

  // The button: shares the game, or shows the table already shared.
  void OpenShare();
  // The game ended on this screen: followers see its last state and then its end.
  static void GameEnded(const Gambling& gambling, int initialValue);

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;
  const char* TypeName() const override { return "LiveShareController"; }

 private:
  void ShowTable(const std::string& link);
  void Mark(bool shared);

  LiveShareParts parts_;
  MatchController* match_ = nullptr;
  bool awaiting_ = false;  // the dialog waits for the service's table
  bool shownLink_ = false;
  int marked_ = -1;        // -1 unknown, 0 quiet, 1 marked
  bool wasOn_ = false;
};

// The button beside the clock (level with its middle) and the two dialogs, as the last
// children of `root`.
void BuildLiveShare(platform::Object& root, platform::Object& play, float clockMiddle);

}  // namespace Vessora::Tallykeep::V2
