#pragma once
// The history of the screen "Profile": fetches the signed-in user's past games once per visit
// and lists them newest first; touching one fetches it and shows its matches in the popup.
// A list refused by the service (202 or above) is the "Atenção" dialog, leading to "Main".
// Its own object is the list's container.
#include <optional>
#include <string>

#include "online/running_match_popup.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "shell/basic_modal.h"

namespace Vessora::Tallykeep::V2 {

class GamblingOnlineController : public platform::Component {
 public:
  static constexpr const char* GamblingResource = "/gambling.json";
  static constexpr const char* GamblingByIdResource = "/gambling/{0}.json";
  static constexpr const char* kCreatedPattern = "yyyy-MM-dd HH:mm:ss";

  // `itemTemplate`'s root carries a MatchListItem and a button calling its ItemClick.
  GamblingOnlineController(platform::Template itemTemplate, RunningMatchPopup* matchesModal, BasicModal* alertModal)
      : itemTemplate_(std::move(itemTemplate)), _matchesModal(matchesModal), _alertModal(alertModal) {}

  void FetchAllGamblingResponse(const std::string& json);
  void AddItem(const std::optional<std::string>& id, const std::optional<std::string>& gameName,
               const std::optional<std::string>& created);
  void FetchGamblingResponse(const std::string& json);
  static void LoadMainScene();

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "GamblingOnlineController"; }

 private:
  platform::Routine FetchAllGambling();
  platform::Routine FetchGambling(const std::string& id);

  platform::Template itemTemplate_;
  RunningMatchPopup* _matchesModal;
  BasicModal* _alertModal;
};

}  // namespace Vessora::Tallykeep::V2
