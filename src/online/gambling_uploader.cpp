/*
 * Sends a finished game from an object that lives until its request is done. UploadGambling
 * creates the holder, Awake starts the request and Update drives it to the end, then destroys the
 * holder.
 */
#include "online/gambling_uploader.h"

#include "core/web_service.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

Routine GamblingUploader::SaveGambling(std::string json) {
  return RunServiceRequest({"POST", GamblingResource, std::move(json), true}, {.succeeded = SaveGamblingResponse});
}

void GamblingUploader::SaveGamblingResponse(const std::string& json) { LogReply("Gambling Response: ", json); }

void GamblingUploader::Awake() {
  // Sent now; the object outlives the screen that asked for it until the reply is in.
  upload_ = SaveGambling(std::move(json_));
  // Advanced here rather than at the first Update, so the request starts before the caller leaves
  // its screen.
  upload_.Advance();
  GetEngine().KeepAcrossScreens(GetObject());
}

void GamblingUploader::Update(float) {
  upload_.Advance();
  if (upload_.Done()) GetEngine().Destroy(GetObject());
}

void UploadGambling(std::string json) {
  Engine& engine = Engine::Current();
  // The builder moves from the captured json, so it must run during this call and only once.
  engine.Instantiate([&json](Object& holder) { holder.AddComponent<GamblingUploader>(std::move(json)); },
                     *engine.Roots().front(), "GamblingUpload");
}

}  // namespace Vessora::Tallykeep::V2
