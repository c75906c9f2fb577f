#pragma once
// QR codes (libqrencode): the modules of a text's symbol and a picture of them.
//
//   if (auto code = platform::EncodeQr("https://example.org/mesa/K7QX2M"))
//     image.SetPicture(platform::QrPicture(*code, 8));
//
// Contract:
// - EncodeQr picks the smallest version that holds the text as 8-bit data at error
//   correction level M; nullopt for an empty text or one too long for any version.
// - QrPicture draws dark modules black on white, each `modulePixels` square, inside the quiet
//   zone of four modules a reader needs.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/picture.h"

namespace platform {

struct QrCode {
  int size = 0;             // modules on a side
  std::vector<bool> dark;   // row by row, size * size
  bool Dark(int x, int y) const { return dark[static_cast<size_t>(y) * size + x]; }
};

inline constexpr int kQrQuietModules = 4;

std::optional<QrCode> EncodeQr(std::string_view text);
std::shared_ptr<Picture> QrPicture(const QrCode& code, int modulePixels);

}  // namespace platform
