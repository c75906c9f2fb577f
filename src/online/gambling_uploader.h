#pragma once
// Upload of a finished game to the web service, for a signed-in user.
//
//   // the play screen, when the game is finished:
//   if (AccountSession::IsSignedIn()) UploadGambling(gambling->ToString());
//   GameManager::Instance().DeleteState();
//   Engine::Current().LoadScreen("Trophy");
//
// POST <VessoraRequestUrl>/gambling.json with the record's JSON text as the body,
// "Content-Type: application/x-www-form-urlencoded" and the stored "UserToken". A reply
// below 202 is logged as "Gambling Response: <body>"; failures are error lines. Nothing is
// shown, retried or queued.
//
// UploadGambling gives the request an object of its own, kept across screens, so the caller
// may leave its screen in the same step: the request is really sent and its reply logged.
// That object removes itself once the reply has been handled. Each call is an upload of its
// own; a second does not wait for the first.
#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

class GamblingUploader : public platform::Component {
 public:
  static constexpr const char* GamblingResource = "/gambling.json";

  explicit GamblingUploader(std::string json) : json_(std::move(json)) {}

  // The upload's request routine, for a caller that owns it.
  static platform::Routine SaveGambling(std::string json);
  static void SaveGamblingResponse(const std::string& json);

  void Awake() override;
  void Update(float dt) override;
  const char* TypeName() const override { return "GamblingUploader"; }

 private:
  std::string json_;
  platform::Routine upload_;
};

// Starts the upload of a finished game's JSON text (Gambling::ToString()). Needs a loaded
// screen and the app core.
void UploadGambling(std::string json);

}  // namespace Vessora::Tallykeep::V2
