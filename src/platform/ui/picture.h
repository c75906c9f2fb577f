#pragma once
// A decoded picture (PNG, JPEG, SVG, ...), shared by the images that show it.
//
//   auto icon = Picture::FromAsset("icons/truco.svg");   // cached by name; null if missing
//   auto banner = Picture::FromBytes(reply.body);         // null if not a picture
//
// Pictures larger than kMaxPictureSide on a side are refused before they are decoded, so a
// hostile reply cannot exhaust memory. The renderer makes its texture on first use.
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace platform {

class Picture {
 public:
  static constexpr int kMaxPictureSide = 4096;
  static constexpr int kSvgRasterSize = 384;

  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  static std::shared_ptr<Picture> FromBytes(std::string_view bytes);
  static std::shared_ptr<Picture> FromAsset(const std::string& name);
  // A picture of one colour, for tests and placeholders.
  static std::shared_ptr<Picture> Solid(int width, int height, uint32_t rgba);

  int Width() const;
  int Height() const;
  SDL_Surface* Surface() const { return surface_; }

  // Renderer-owned texture made from the surface.
  void* texture = nullptr;
  void* textureOwner = nullptr;

 private:
  explicit Picture(SDL_Surface* surface) : surface_(surface) {}
  SDL_Surface* surface_;
};

}  // namespace platform
