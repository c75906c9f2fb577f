#pragma once
// An image: a picture (or a plain colour when it has none) filling its object's rectangle,
// with a tint, its own opacity, optional rounded corners, and whether it catches taps.
#include <memory>

#include "platform/core/geometry.h"
#include "platform/scene/component.h"
#include "platform/ui/input_router.h"
#include "platform/ui/picture.h"

namespace platform {

class Image : public Component, public TapTarget {
 public:
  explicit Image(Color color = {}, std::shared_ptr<Picture> picture = nullptr)
      : color_(color), picture_(std::move(picture)) {}

  const std::shared_ptr<Picture>& GetPicture() const { return picture_; }
  void SetPicture(std::shared_ptr<Picture> picture);
  Color GetColor() const { return color_; }
  void SetColor(Color color);
  float Alpha() const { return color_.a / 255.0f; }
  void SetAlpha(float alpha);
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve);
  // Sizes the object to the picture's own size in pixels.
  void SetNativeSize();
  // The picture's own size, scaled down with its aspect kept to fit the object's present size
  // (the slot the design gave it): a large picture never runs over its neighbours.
  void SetNativeSizeWithinSlot();

  bool CatchesTaps() const override { return catchesTaps_; }
  void SetCatchesTaps(bool catches) { catchesTaps_ = catches; }
  const char* TypeName() const override { return "Image"; }

 private:
  Color color_;
  std::shared_ptr<Picture> picture_;
  float cornerRadius_ = 0;
  bool preserveAspect_ = false;
  bool catchesTaps_ = false;
};

}  // namespace platform
