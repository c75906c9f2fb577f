#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dirty.h"
#include "platform/scene/object.h"

namespace platform {

void Image::SetPicture(std::shared_ptr<Picture> picture) {
  picture_ = std::move(picture);
  MarkDirty();
}

void Image::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  MarkDirty();
}

void Image::SetAlpha(float alpha) {
  Color c = color_;
  c.a = uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
  SetColor(c);
}

void Image::SetCornerRadius(float radius) {
  cornerRadius_ = radius;
  MarkDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  preserveAspect_ = preserve;
  MarkDirty();
}

void Image::SetNativeSize() {
  if (!picture_) return;
  auto& t = GetObject().Transform();
  Vec2 span{t.AnchorMax().x - t.AnchorMin().x, t.AnchorMax().y - t.AnchorMin().y};
  if (span.x == 0 && span.y == 0) t.SetSizeDelta({float(picture_->Width()), float(picture_->Height())});
}

}  // namespace platform
