// The banner pictures the service ships, drawn at build time (see tools/banner_maker.cpp).
#pragma once

#include <span>
#include <string_view>

namespace tk::service {

struct BannerPicture {
  std::string_view name;  // served as /mobilegames/banners/<name>.png
  std::span<const unsigned char> png;
};

// In feed order. Defined in the generated banner_images.cpp.
std::span<const BannerPicture> DefaultBannerPictures();

}  // namespace tk::service
