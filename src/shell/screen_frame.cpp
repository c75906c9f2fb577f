/*
 * Lays out the parts that screens share: a backdrop with a content area below the task bar, and
 * the emblem with the app's name and a line of text.
 */
#include "shell/screen_frame.h"

#include "shell/task_bar_template.h"

namespace Vessora::Tallykeep::V2 {

using namespace platform;

Object& BeginScreen(Object& root, Color backdrop) {
  kit::Backdrop(root, backdrop);
  Object& content = root.AddChild("Content");
  content.Transform().SetAnchors({0, 0}, {1, 1});
  // With the pivot on the bottom edge, the height taken off below is lost at the top, where the
  // task bar lies.
  content.Transform().SetPivot({0.5f, 1});
  content.Transform().SetSizeDelta({0, -kTaskBarHeight});
  return content;
}

Object& AddEmblem(Object& parent, float top, float size) {
  auto& emblem = kit::Panel(parent, "Emblem", kit::Colors().accent, size * 0.22f);
  emblem.GetObject().Transform().Place({0.5f, 0}, {0, top}, {size, size});
  kit::Text(emblem.GetObject(), "Suit", "♣", size * 0.68f, kit::Colors().highlight).GetObject().Transform().Stretch();
  return emblem.GetObject();
}

void AddBrand(Object& parent, float top, float emblemSize, const std::string& line) {
  AddEmblem(parent, top, emblemSize);
  // With top 100 and an emblem of 200, the name starts at 320 and the line at 424.
  float below = top + emblemSize + 20;
  auto& name = kit::Text(parent, "AppName", "Tallykeep", 84, kit::Colors().heading);
  name.SetBold(true);
  name.GetObject().Transform().StretchWidth(0, below, 104, kit::kMargin);
  auto& text = kit::Text(parent, "BrandLine", line, kit::kBody, kit::Colors().secondaryText);
  text.GetObject().Transform().StretchWidth(0, below + 104, 46, kit::kMargin);
}

}  // namespace Vessora::Tallykeep::V2
