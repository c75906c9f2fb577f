#pragma once
// The task bar every screen carries: a 110-unit bar at the top of the canvas with the title,
// the back or help button on the left and the menu button on the right, and the sidebar that
// slides in from the right edge below the bar. Its root (tag "TaskBar") spans the screen: its
// image is the dimmer behind the open sidebar.
//
//   void BuildMain(Object& root) {
//     ... the screen's content ...
//     MakeTaskBar(root);          // after the content, so it is drawn above it
//     ... the screen's dialogs ... // after the task bar, so they cover it
//   }
#include "platform/scene/object.h"

namespace Vessora::Tallykeep::V2 {

inline constexpr float kTaskBarHeight = 110;

// Builds the task bar as the last child of `root` and returns its root object, which holds
// the GameController and the LoginController.
platform::Object& MakeTaskBar(platform::Object& root);

}  // namespace Vessora::Tallykeep::V2
