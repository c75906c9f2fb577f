#pragma once
// Fills the task bar's header from the stored settings and, for a signed-in user, refreshes
// the profile from the web service when the task bar first runs.
//
//   GET <VessoraRequestUrl>/profile.json, "UserToken" header when one is stored;
//   a reply below 202 stores "Name", "Email" and "Gender" from its "user" object.
#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

class GameController;

class LoginController : public platform::Component {
 public:
  static constexpr const char* ProfileResource = "/profile.json";

  // Signed-in header with the greeting when a "Name" is stored, signed-out header otherwise.
  void UpdateInfo();
  void HandleProfileReply(const std::string& text);

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "LoginController"; }

 private:
  platform::Routine RequestProfile();

  GameController* _taskBarController = nullptr;
};

}  // namespace Vessora::Tallykeep::V2
