// gzip-compressed copies of reply bodies.
#pragma once

#include <string>
#include <string_view>

namespace tk::service {

// `text` as one gzip member; `level` is zlib's, 1 the fastest to 9 the smallest (6 its default).
std::string Gzip(std::string_view text, int level);

}  // namespace tk::service
