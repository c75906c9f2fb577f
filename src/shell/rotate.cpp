/*
 * Adds speed times elapsed time to one angle of the object's rotation and writes the other two
 * back as read.
 */
#include "shell/rotate.h"

#include <stdexcept>
#include <string>

#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

using platform::Vec3;

namespace {
Vec3 UnitAxis(WhichWayToRotate way) {
  switch (way) {
    case WhichWayToRotate::AroundX: return {1, 0, 0};
    case WhichWayToRotate::AroundY: return {0, 1, 0};
    case WhichWayToRotate::AroundZ: return {0, 0, 1};
  }
  // Reached only by a number cast to the enum, such as 3.
  throw std::out_of_range("way: " + std::to_string(static_cast<int>(way)) + " is not a WhichWayToRotate");
}
}  // namespace

void Rotate::Update(float dt) {
  Vec3 axis = UnitAxis(_way);
  // At 90 degrees per second, a step of 0.02 seconds turns the object by 1.8 degrees.
  float step = dt * _speed;
  auto& transform = GetObject().Transform();
  Vec3 rotation = transform.Rotation();
  transform.SetRotation({rotation.x + axis.x * step, rotation.y + axis.y * step, rotation.z + axis.z * step});
}

}  // namespace Vessora::Tallykeep::V2
