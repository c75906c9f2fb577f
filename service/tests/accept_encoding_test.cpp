/*
 * Checks how Accept-Encoding decides whether a coding may be sent, first on single header values
 * and then on a request that carries the header twice.
 */
#include <gtest/gtest.h>

#include "http_support.h"

namespace {

// What the clients send, and the forms that a substring search got wrong.
TEST(AcceptEncoding, GzipIsTakenOnlyWhenListedOrCoveredWithAQAboveZero) {
  struct Case {
    const char* header;
    bool gzip;
  };
  // The rows pin these rules: names match whole and in any letter case, x-gzip counts as gzip, a q
  // of zero refuses, and an entry for gzip outweighs "*" whichever comes first.
  const Case cases[] = {
      {"gzip", true},
      {"deflate, gzip, br, zstd", true},  // libcurl, every coding it decodes
      {"gzip, deflate, br, zstd", true},  // browsers
      {"GZip", true},
      {"x-gzip", true},
      {" br ,\tgzip ; q=0.5", true},
      {"gzip;q=1.000", true},
      {"gzip;q=0.001", true},
      {"*", true},
      {"br, *;q=0.1", true},
      {"", false},
      {"identity", false},
      {"br, zstd", false},
      {"gzip;q=0", false},
      {"gzip; Q=0.000", false},
      {"gzip;q=0.", false},
      {"gzip;q=0, br", false},
      {"*;q=0", false},
      {"gzip;q=0, *", false},
      {"*, gzip;q=0", false},
      {"gzipped, nogzip", false},
      {"gzip;q=2", false},      // malformed: refused
      {"gzip;q=1.5", false},
      {"gzip;q=0.5.1", false},  // malformed: refused
      {"gzip;q=", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::service::AcceptsCoding(c.header, "gzip"), c.gzip) << c.header;
  // The q=0 belongs to gzip alone and must not carry over to br.
  EXPECT_TRUE(tk::service::AcceptsCoding("gzip;q=0, br", "br"));
  EXPECT_FALSE(tk::service::AcceptsCoding("x-gzip", "br"));
}

TEST(AcceptEncoding, EveryAcceptEncodingLineOfARequestCounts) {
  httplib::Request req;
  // Headers are a multimap, so both lines are kept; reading only the first would miss gzip.
  req.headers.emplace("Accept-Encoding", "br");
  req.headers.emplace("Accept-Encoding", "gzip;q=0.8");
  EXPECT_TRUE(tk::service::AcceptsEncoding(req, "gzip"));
  EXPECT_FALSE(tk::service::AcceptsEncoding(req, "zstd"));
}

}  // namespace
