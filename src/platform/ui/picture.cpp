/*
 * Decodes image bytes into RGBA surfaces and turns them into renderer textures on demand.
 * FromBytes checks the declared size, decodes and keeps the encoded bytes; FromAsset builds on it
 * but replaces the bytes with the file name. TextureFor frees the pixels once a texture exists,
 * and Surface restores them from that source when they are needed again. Pictures made by Solid
 * and FromPixels have no source, so their surface is kept for life.
 */
#include "platform/ui/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/render/texture_release.h"

namespace platform {
namespace {

// The top byte is widened before the shift because shifting it by 24 as an int could reach the
// sign bit.
uint32_t BigEndian32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

struct Size {
  uint32_t w, h;
};

// Reads the declared size from a PNG or JPEG header without decoding the pixels.
std::optional<Size> DeclaredSize(std::string_view bytes) {
  auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // In a PNG the width and height are the first fields of the header chunk, at bytes 16 and 20,
  // hence the minimum of 24 bytes.
  if (bytes.size() >= 24 && bytes.substr(1, 3) == "PNG") return Size{BigEndian32(b + 16), BigEndian32(b + 20)};
  if (bytes.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    size_t i = 2;
    // The bound covers the furthest byte read below, b[i + 8].
    while (i + 9 < bytes.size()) {
      if (b[i] != 0xFF) return std::nullopt;
      unsigned marker = b[i + 1];
      size_t length = (size_t(b[i + 2]) << 8) | b[i + 3];
      // The frame headers lie in C0 to CF, but C4, C8 and CC in that range are not frames and
      // carry no size. The height comes before the width.
      bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (startOfFrame) return Size{(uint32_t(b[i + 7]) << 8) | b[i + 8], (uint32_t(b[i + 5]) << 8) | b[i + 6]};
      // A segment's length counts its own two bytes but not the two of the marker: a segment at 2
      // with length 16 is followed by one at 20.
      i += 2 + length;
    }
  }
  return std::nullopt;
}

// Searches the first 512 bytes rather than the very start, since an XML declaration or comments
// may come before the root element.
bool LooksLikeSvg(std::string_view bytes) {
  auto head = bytes.substr(0, 512);
  return head.find("<svg") != std::string_view::npos;
}

}  // namespace

// Takes ownership of `surface`, which must not be null because its size is read here. Width and
// height therefore remain known after the pixels are freed.
Picture::Picture(SDL_Surface* surface, std::string source, bool fromAsset)
    : surface_(surface), width_(surface->w), height_(surface->h), source_(std::move(source)), fromAsset_(fromAsset) {}

Picture::~Picture() {
  ReleaseTexture(texture_, textureOwner_);
  if (surface_) SDL_FreeSurface(surface_);
}

// The returned surface still belongs to the picture, and a later TextureFor may free it, so
// callers should not hold on to it.
SDL_Surface* Picture::Surface() {
  if (surface_ || source_.empty()) return surface_;
  if (!fromAsset_) return surface_ = Decode(source_);
  if (auto bytes = Assets::ReadBytes(source_)) surface_ = Decode(*bytes);
  return surface_;
}

void* Picture::TextureFor(void* sdl, unsigned generation) {
  if (texture_ && textureOwner_ == sdl && textureGeneration_ == generation) return texture_;
  // The old texture is released with the owner that made it, so this has to come before
  // textureOwner_ is overwritten.
  ReleaseTexture(texture_, textureOwner_);
  texture_ = nullptr;
  if (SDL_Surface* surface = Surface()) texture_ = SDL_CreateTextureFromSurface(static_cast<SDL_Renderer*>(sdl), surface);
  textureOwner_ = sdl;
  textureGeneration_ = generation;
  // If no texture could be made, the pixels stay and the next call tries again. Without a source
  // they stay too, as nothing could bring them back.
  if (texture_ && !source_.empty()) {
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }
  return texture_;
}

std::shared_ptr<Picture> Picture::FromBytes(std::string_view bytes) {
  if (bytes.empty()) return nullptr;
  if (auto size = DeclaredSize(bytes); size && (size->w > kMaxPictureSide || size->h > kMaxPictureSide)) {
    Log::Error("Picture refused: " + std::to_string(size->w) + "x" + std::to_string(size->h) + " is too large");
    return nullptr;
  }
  SDL_Surface* surface = Decode(bytes);
  if (!surface) return nullptr;
  // The bytes are copied, so the caller's buffer may go away afterwards.
  return std::shared_ptr<Picture>(new Picture(surface, std::string(bytes), false));
}

// The stream reads `bytes` in place, so they must last until it is closed. Neither loader closes
// it, which leaves one close for both paths. The caller owns the result, or gets null.
SDL_Surface* Picture::Decode(std::string_view bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* loaded = LooksLikeSvg(bytes) ? IMG_LoadSizedSVG_RW(rw, kSvgRasterSize, kSvgRasterSize) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!loaded) return nullptr;
  // Catches formats whose header DeclaredSize does not read, where the size is known only after
  // loading.
  if (loaded->w > kMaxPictureSide || loaded->h > kMaxPictureSide) {
    SDL_FreeSurface(loaded);
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

std::shared_ptr<Picture> Picture::FromAsset(const std::string& name) {
  // Weak entries let a picture go when its last user does; the next request for that name then
  // loads it again. Failed loads are not remembered either.
  static std::map<std::string, std::weak_ptr<Picture>> cache;
  if (auto cached = cache[name].lock()) return cached;
  auto bytes = Assets::ReadBytes(name);
  if (!bytes) {
    Log::Error("Missing picture asset: " + name);
    return nullptr;
  }
  auto picture = FromBytes(*bytes);
  if (!picture) {
    Log::Error("Picture asset is not a picture: " + name);
    return nullptr;
  }
  // Named by its file rather than holding its bytes: read again if ever needed.
  picture->source_ = name;
  picture->fromAsset_ = true;
  cache[name] = picture;
  return picture;
}

std::shared_ptr<Picture> Picture::Solid(int width, int height, uint32_t rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // The colour is laid out as RRGGBBAA. SDL_MapRGBA takes 8-bit channels, so each shift keeps just
  // its low byte: 0xFF8000FF gives FF, 80, 00 and FF.
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, rgba >> 24, rgba >> 16, rgba >> 8, rgba));
  return std::shared_ptr<Picture>(new Picture(s, "", false));
}

std::shared_ptr<Picture> Picture::FromPixels(int width, int height, const std::vector<uint32_t>& rgba) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      rgba.size() != static_cast<size_t>(width) * height)
    return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Rows are found through the pitch, in bytes, because a surface row may be longer than width *
    // 4.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < width; ++x) {
      const uint32_t c = rgba[static_cast<size_t>(y) * width + x];
      row[x] = SDL_MapRGBA(s->format, c >> 24, c >> 16, c >> 8, c);
    }
  }
  return std::shared_ptr<Picture>(new Picture(s, "", false));
}

}  // namespace platform
