#pragma once
// Checked look-ups of the parts a component needs from its screen's design, made in Awake: a
// missing part throws MissingPart naming the component, the part and the object, so a design
// change gives one clear error line, and the component never starts (see Engine), instead of
// a null dereference later.
//
//   void GamblingController::Awake() {
//     _victoryController = &Require<VictoryController>(*this, "VictoryController");
//     _matchController = RequireInChildren<MatchController>(*this, "MatchController").front();
//     Require(*this, _modalPanel, "VictoryModal");   // a part the design handed in
//   }
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {

class MissingPart : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void ThrowMissingPart(const Component& owner, std::string_view part);

// The T on the owner's object.
template <class T>
T& Require(const Component& owner, const char* part) {
  if (T* found = owner.GetObject().template GetComponent<T>()) return *found;
  ThrowMissingPart(owner, part);
}

// Every active T on the owner's object and below it, in hierarchy order; at least one.
template <class T>
std::vector<T*> RequireInChildren(const Component& owner, const char* part) {
  auto found = owner.GetObject().template GetComponentsInChildren<T>();
  if (found.empty()) ThrowMissingPart(owner, part);
  return found;
}

// A part handed in by the design, which must not be missing.
template <class T>
T& Require(const Component& owner, T* given, const char* part) {
  if (!given) ThrowMissingPart(owner, part);
  return *given;
}

}  // namespace platform
