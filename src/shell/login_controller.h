#pragma once
// Fills the task bar's header from the stored settings and, for a signed-in user, refreshes
// the profile from the web service when the task bar first runs.
//
//   GET <VessoraRequestUrl>/profile.json, "UserToken" header when one is stored;
//   a reply below 202 stores "Name", "Email" and "Gender" from its "user" object.
//
// A service that cannot be reached or answered (transport failure, server error) is told in
// the task bar's notice once per run, until a fetch succeeds again: the fetch runs on every
// screen, and the user is told once.
#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

class BasicModal;
class GameController;

class LoginController : public platform::Component {
 public:
  static constexpr const char* ProfileResource = "/profile.json";

  explicit LoginController(BasicModal* notice) : _notice(notice) {}

  // Signed-in header with the greeting when a "Name" is stored, signed-out header otherwise.
  void UpdateInfo();
  void HandleProfileReply(const std::string& text);

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "LoginController"; }

 private:
  platform::Routine RequestProfile();

  GameController* _taskBarController = nullptr;
  BasicModal* _notice;
};

}  // namespace Vessora::Tallykeep::V2
