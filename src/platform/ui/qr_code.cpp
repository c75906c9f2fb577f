/*
 * Encodes text into a grid of QR modules with libqrencode and paints such a grid into a pixel
 * picture, the two steps meeting only in QrCode.
 */
#include "platform/ui/qr_code.h"

#include <qrencode.h>

#include <string>

namespace platform {

std::optional<QrCode> EncodeQr(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string bytes(text);
  // The length travels with the bytes, so a zero byte inside the text does not end it.
  QRcode* symbol = QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_M);
  if (!symbol) return std::nullopt;
  QrCode code;
  code.size = symbol->width;
  code.dark.resize(static_cast<size_t>(code.size) * code.size);
  // Bit 0 of each byte is the module's colour; the other bits say what the module is for.
  for (size_t i = 0; i < code.dark.size(); ++i) code.dark[i] = (symbol->data[i] & 1) != 0;
  // The symbol belongs to the caller, so it is freed once its modules are copied out.
  QRcode_free(symbol);
  return code;
}

std::shared_ptr<Picture> QrPicture(const QrCode& code, int modulePixels) {
  // 21 modules at 8 pixels each give (21 + 2 * 4) * 8 = 232 pixels.
  const int side = (code.size + 2 * kQrQuietModules) * modulePixels;
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side, 0xFFFFFFFF);
  for (int y = 0; y < code.size; ++y)
    for (int x = 0; x < code.size; ++x) {
      if (!code.Dark(x, y)) continue;
      const int left = (x + kQrQuietModules) * modulePixels, top = (y + kQrQuietModules) * modulePixels;
      for (int py = top; py < top + modulePixels; ++py)
        for (int px = left; px < left + modulePixels; ++px) pixels[static_cast<size_t>(py) * side + px] = 0x000000FF;
    }
  return Picture::FromPixels(side, side, pixels);
}

}  // namespace platform
