#pragma once
// What every screen after the loading screen starts with: its backdrop and a content area under
// the task bar.
//
//   Object& content = BeginScreen(root);
//   ... build into content ...
//   MakeTaskBar(root);
#include <string>

#include "platform/scene/object.h"
#include "shell/design_kit.h"

namespace Vessora::Tallykeep::V2 {

platform::Object& BeginScreen(platform::Object& root, platform::Color backdrop = kit::Colors().background);

// The app's emblem, a gold club on a felt tile, centred `top` units below the parent's top.
platform::Object& AddEmblem(platform::Object& parent, float top, float size);

// The emblem with the app's name and a line beneath it (a tagline, the version), from `top`.
void AddBrand(platform::Object& parent, float top, float emblemSize, const std::string& line);

}  // namespace Vessora::Tallykeep::V2
