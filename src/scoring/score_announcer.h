#pragma once
// Spoken scores: about a second after the last point change of the open match, says the
// changed group's name and points ("Ana e Bia, 12 pontos") when the user turned it on in
// "Configurações". It waits for a phrase still being said, and says nothing in the background
// (a change made before going there is dropped).
#include <memory>
#include <vector>

#include "model/gambling.h"
#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

class ScoreAnnouncer : public platform::Component {
 public:
  static constexpr float kQuietSeconds = 1.0f;

  void Start() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;
  const char* TypeName() const override { return "ScoreAnnouncer"; }

 private:
  bool on_ = false;
  bool paused_ = false;
  std::shared_ptr<Gambling> gambling_;
  std::shared_ptr<Match> match_;
  std::vector<int> seen_;
  int pending_ = -1;  // index of the score changed last, -1 for none
  float quiet_ = 0;
};

}  // namespace Vessora::Tallykeep::V2
