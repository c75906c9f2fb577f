#include "gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace tk::service {

std::string Gzip(std::string_view text, int level) {
  // The window no larger than the text (a longer one finds no more), and the hash sized to it as
  // zlib pairs them by default (15 and 8): setting up the full 256 KB took four times as long
  // as compressing a 3 KB page.
  int window_bits = 9;
  while (window_bits < 15 && (std::size_t{1} << window_bits) < text.size()) ++window_bits;
  z_stream stream{};
  // + 16: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&stream, level, Z_DEFLATED, window_bits + 16, window_bits - 7, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib could not start");
  }
  std::string packed(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib could not compress a reply");
  return packed;
}

}  // namespace tk::service
