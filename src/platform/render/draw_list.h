#pragma once
// What one frame draws, flattened in drawing order: fills, pictures, label texts and carets,
// each with its pixel rectangle, its clip and the state that decides its pixels. Two frames'
// lists compared give the regions that changed (the clock's label on a tick), and an item
// whose region an opaque later item covers is not drawn at all.
//
//   list.Collect(engine, scale, offset);
//   list.ChangedSince(previous, output, dirty);    // empty: nothing to draw
//   for (size_t i = 0; i < list.Items().size(); ++i) if (!list.Covered(i, region)) draw(i);
#include <cstdint>
#include <vector>

#include "platform/core/geometry.h"

namespace platform {

class Engine;
class Object;
class Component;

// Whole pixels, half open.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Contains(const PixelRect& r) const { return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1; }
  PixelRect Intersect(const PixelRect& r) const;
  PixelRect Union(const PixelRect& r) const;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct DrawItem {
  enum Kind : uint8_t { Fill, Picture, Text, Caret } kind;
  const Object* object;
  const Component* source;
  Rect rect;          // pixels
  PixelRect clip;     // pixels it may touch: its clip, and its own rectangle for cut text
  PixelRect bounds;   // pixels it may touch, within the clip
  PixelRect opaque;   // pixels it surely covers with opaque colour (may be empty)
  Color color;        // with the panels' opacity applied
  float radius = 0;   // fill corners, pixels
  float angle = 0;    // picture rotation, degrees
  uint64_t state = 0; // label version, caret offset, picture texture
  friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

class DrawList {
 public:
  // At most this many separate changed regions; more are merged into one.
  static constexpr size_t kMaxRegions = 6;

  void Collect(const Engine& engine, float scale, Vec2 offset, Color margins, PixelRect output);
  const std::vector<DrawItem>& Items() const { return items_; }
  // Into `regions`, the regions whose pixels differ from `previous`'s; the whole output when
  // the lists do not line up item for item (objects came or went).
  void ChangedSince(const DrawList& previous, const PixelRect& output, std::vector<PixelRect>& regions) const;
  // Whether item `i` shows nowhere in `region`, an opaque later item covering it there.
  bool Covered(size_t i, const PixelRect& region) const;
  void Swap(DrawList& other) { items_.swap(other.items_); }

 private:
  void Visit(const Object& object, float alpha, const PixelRect& clip);
  void AddImage(const Object& object, const Component& image, float alpha, const PixelRect& clip);
  void AddLabel(const Object& object, const Component& label, float alpha, const PixelRect& clip);
  Rect ToPixels(const Rect& design) const;

  std::vector<DrawItem> items_;
  float scale_ = 1;
  Vec2 offset_{};
};

}  // namespace platform
