#pragma once
// Turns its object about one of its own axes at a steady speed in degrees per second of
// scaled time, so it stands still while the engine's time scale is 0.
//
//   card.AddComponent<Rotate>(90.0f, WhichWayToRotate::AroundZ);
#include <cstdint>

#include "platform/scene/component.h"

namespace Vessora::Tallykeep::V2 {

enum class WhichWayToRotate : std::int32_t { AroundX = 0, AroundY = 1, AroundZ = 2 };

class Rotate : public platform::Component {
 public:
  explicit Rotate(float speed = 10, WhichWayToRotate way = WhichWayToRotate::AroundX) : _speed(speed), _way(way) {}

  // Throws std::out_of_range for a value outside WhichWayToRotate, turning nothing.
  void Update(float dt) override;
  const char* TypeName() const override { return "Rotate"; }

 private:
  float _speed;
  WhichWayToRotate _way;
};

}  // namespace Vessora::Tallykeep::V2
