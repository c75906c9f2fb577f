#pragma once
// A decoded picture (PNG, JPEG, SVG, ...), shared by the images that show it.
//
//   auto icon = Picture::FromAsset("icons/truco.svg");   // cached by name; null if missing
//   auto banner = Picture::FromBytes(reply.body);         // null if not a picture
//
// Pictures larger than kMaxPictureSide on a side are refused before they are decoded, so a
// hostile reply cannot exhaust memory. The renderer makes its texture on first use; the
// decoded pixels are then let go and decoded again from the asset file or the kept bytes
// only if a texture has to be made anew (another renderer, or one that lost its textures).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  // A picture of `rgba` pixels, row by row (width * height of them); its pixels stay.
  static std::shared_ptr<Picture> FromPixels(int width, int height, const std::vector<uint32_t>& rgba);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The decoded pixels, decoded again when they were let go; null if that fails.
  SDL_Surface* Surface();
  // The texture for renderer `sdl`, made (and the pixels let go) unless that renderer made
  // the current one in the same `generation` of its textures.
  void* TextureFor(void* sdl, unsigned generation);

 private:
  Picture(SDL_Surface* surface, std::string source, bool fromAsset);
  static SDL_Surface* Decode(std::string_view bytes);
  SDL_Surface* surface_;
  int width_, height_;
  // The asset's name or the encoded bytes; empty for a solid picture, whose pixels stay.
  std::string source_;
  bool fromAsset_;
  void* texture_ = nullptr;
  void* textureOwner_ = nullptr;
  unsigned textureGeneration_ = 0;
};

}  // namespace platform
