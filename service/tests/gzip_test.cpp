/*
 * Round-trips text through the service's compressor and unpacks it with zlib's own inflate, so the
 * result is judged by an independent decoder.
 */
#include "gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace {

std::string Gunzip(const std::string& packed) {
  z_stream stream{};
  // Adding 16 makes zlib accept only the gzip format, whose trailing checksum and length it then
  // verifies.
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  std::string text;
  char chunk[16384];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  int result = Z_OK;
  // Cut-off input ends the loop too: inflate then reports an error instead of Z_OK, and the check
  // below fails.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    text.append(chunk, sizeof chunk - stream.avail_out);
  }
  EXPECT_EQ(result, Z_STREAM_END);
  EXPECT_EQ(stream.avail_in, 0u) << "one member, nothing after it";
  inflateEnd(&stream);
  return text;
}

// The window is sized to the text: sizes on both sides of each step, and past the largest.
TEST(Gzip, EverySizeDecodesToTheSameBytes) {
  // A fixed seed repeats the same texts on each run. About one piece in five is a random number,
  // the rest are recurring fragments.
  std::mt19937 random(7);
  const char* words[] = {"{\"created\":\"2026-12-24 04:31:05\",", "\"game_name\":\"Truco\",", "\"id\":\"", "\"},"};
  for (std::size_t size : {0, 1, 511, 512, 513, 1024, 1025, 4097, 32768, 32769, 300000}) {
    std::string text;
    while (text.size() < size) text += random() % 5 == 0 ? std::to_string(random()) : words[random() % 4];
    text.resize(size);
    for (int level : {1, 6}) {
      const std::string packed = tk::service::Gzip(text, level);
      EXPECT_EQ(Gunzip(packed), text) << size << " bytes at level " << level;
      if (size >= 1024) EXPECT_LT(packed.size(), size / 2) << size;
    }
  }
}

}  // namespace
