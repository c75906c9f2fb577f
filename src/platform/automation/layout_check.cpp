/*
 * Walks the active object tree once and records texts, controls and opaque covers in one flat
 * list, in drawing order, each with the rectangle left after clipping. Position in that list
 * stands for depth, so whether a panel hides a text or a control from the other depends on which
 * entries lie between the two. The entries hold bare pointers into the tree, so the scene must not
 * change between the walk and the reports; only strings leave the check.
 */
#include "platform/automation/layout_check.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/fonts.h"
#include "platform/scene/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/input_router.h"
#include "platform/ui/label.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/scroll_view.h"

namespace platform {
namespace {

// Overlaps thinner than this are anti-aliasing, not text over a control.
constexpr float kSlack = 2;
// 48 dp: the design is 720 units across a phone 360 dp wide.
constexpr float kMinTouchTarget = 96;

// The overlap must exceed kSlack both ways: a strip 300 wide and 2 high counts as none. Clipping
// goes through the same test, so whatever shows by 2 units or less is treated as out of sight.
std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 - x0 <= kSlack || y1 - y0 <= kSlack) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Half a unit of tolerance on each side absorbs rounding: an inner left edge at 99.6 still lies
// within an outer one at 100.
bool Contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
         inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// The climb starts at the object itself, so an object counts as its own ancestor. That also
// exempts a label sitting on the same object as its control.
bool IsAncestor(const Object* ancestor, const Object* of) {
  for (const Object* o = of; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// What was drawn, in drawing order, as the renderer visits it.
struct Drawn {
  enum Kind { Text, Control, Cover } kind;
  const Object* object;
  Rect rect;  // visible part, design units
  const Label* label = nullptr;
  bool fits = true;
  bool smallTarget = false;
};

class Walker {
 public:
  explicit Walker(Fonts& fonts) : fonts_(fonts) {}

  void Visit(const Object& object, float alpha, const Rect& clip) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    // Groups multiply, so 0.5 inside 0.5 leaves 0.25. They are applied before anything is recorded
    // because a group may come after the label or image it fades.
    for (const auto& c : object.Components())
      if (auto* group = dynamic_cast<PanelGroup*>(c.get())) alpha *= group->Alpha();
    if (alpha <= 0.002f) return;
    const Rect& r = object.WorldRect();
    if (auto visible = Intersect(r, clip)) {
      // Touch size is judged on the whole rectangle, not the visible part, so a button half
      // scrolled away is not reported as small. A cover must be fully opaque in both colour and
      // group alpha, since anything less lets what is beneath show through.
      for (const auto& c : object.Components()) {
        if (auto* label = dynamic_cast<Label*>(c.get())) AddText(object, *label, clip);
        // A control over the whole canvas is a dialog's scrim, a layer rather than a control.
        else if (auto* control = dynamic_cast<PointerHandler*>(c.get()); control && !Contains(*visible, clip))
          drawn.push_back({Drawn::Control, &object, *visible, nullptr, true,
                           control->Interactable() && (r.w < kMinTouchTarget - 0.5f || r.h < kMinTouchTarget - 0.5f)});
        else if (auto* image = dynamic_cast<Image*>(c.get());
                 image && !image->GetPicture() && image->GetColor().a == 255 && alpha >= 0.999f)
          drawn.push_back({Drawn::Cover, &object, *visible});
      }
    }
    Rect inner = clip;
    // Only scroll views narrow the clip. Other parents leave it alone, and their children are
    // visited even when the parent itself is out of sight, because a child may lie outside its
    // parent's rectangle.
    if (object.GetComponent<ScrollView>() || object.GetComponent<PagedScrollView>()) {
      auto cut = Intersect(r, clip);
      if (!cut) return;
      inner = *cut;
    }
    for (const auto& child : object.Children()) Visit(*child, alpha, inner);
  }

  std::vector<Drawn> drawn;

 private:
  void AddText(const Object& object, const Label& label, const Rect& clip) {
    if (label.GetColor().a == 0 || label.VisibleText().find_first_not_of(" \n") == std::string::npos) return;
    const Rect& r = object.WorldRect();
    TextLayout layout = LayOutText(label, {r.w, r.h}, 1, fonts_.Measure());
    if (layout.runs.empty()) return;
    // The ink of the lines: the glyphs' size within each line's leading.
    float leading = std::max(0.0f, (layout.lineHeight - layout.pixelSize) / 2);
    // Half the leading comes off the top and half off the bottom: a line height of 40 with a pixel
    // size of 32 gives 4, so an extent 80 high becomes ink 72 high, starting 4 lower.
    Rect ink{r.x + layout.extent.x, r.y + layout.extent.y + leading, layout.extent.w,
             std::max(0.0f, layout.extent.h - 2 * leading)};
    auto visible = Intersect(ink, clip);
    if (!visible) return;
    // The fit is measured against the full rectangle, before clipping, so text merely cut by a
    // scroll view's edge still fits.
    drawn.push_back({Drawn::Text, &object, *visible, &label, layout.FitsIn({r.w, r.h})});
  }

  Fonts& fonts_;
};

std::string Describe(const Drawn& d) {
  std::string name = d.object->Name();
  if (d.label) return "label " + name + " \"" + d.label->VisibleText() + "\"";
  return "control " + name;
}

}  // namespace

std::vector<std::string> CheckLayout(const Engine& engine) {
  Fonts fonts;
  Walker walker(fonts);
  Rect canvas{0, 0, kDesignWidth, kDesignHeight};
  engine.ForEachRoot([&](Object& root) { walker.Visit(root, 1, canvas); });
  const auto& drawn = walker.drawn;
  std::vector<std::string> problems;
  for (const Drawn& control : drawn) {
    if (!control.smallTarget) continue;
    const Rect& r = control.object->WorldRect();
    problems.push_back(Describe(control) + " is " + std::to_string(int(std::lround(r.w))) + "x" +
                       std::to_string(int(std::lround(r.h))) + ", a touch target under 48 dp (96 units)");
  }
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& text = drawn[i];
    if (text.kind != Drawn::Text) continue;
    if (!text.fits) problems.push_back(Describe(text) + " does not fit its rectangle");
    for (size_t j = 0; j < drawn.size(); ++j) {
      const Drawn& control = drawn[j];
      // A control's own caption is meant to lie on it, so descendants are exempt.
      if (control.kind != Drawn::Control || IsAncestor(control.object, text.object)) continue;
      auto overlap = Intersect(text.rect, control.rect);
      if (!overlap) continue;
      bool hidden = false;
      // With the text at 3 and the control at 7, entries 4 to 6 are looked at; a cover drawn
      // before both or after both does not count. One cover must contain the whole overlap, and a
      // panel belonging to the control itself is part of it and hides nothing.
      for (size_t k = std::min(i, j) + 1; k < std::max(i, j) && !hidden; ++k)
        hidden = drawn[k].kind == Drawn::Cover && !IsAncestor(control.object, drawn[k].object) &&
                 Contains(drawn[k].rect, *overlap);
      if (!hidden) problems.push_back(Describe(text) + " runs over " + Describe(control));
    }
  }
  return problems;
}

}  // namespace platform
