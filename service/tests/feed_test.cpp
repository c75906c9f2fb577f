/*
 * Fetches the banner feed and its pictures as a client would and checks dates, links and image
 * sizes. Picture addresses in the feed are absolute: one test strips the base to fetch each
 * picture, another compares the base with the Host header it sent. The rest cover a feed file that
 * takes the default's place and picture names that do not exist.
 */
#include <fstream>
#include <pugixml.hpp>

#include "service_fixture.h"

namespace tk::service::testing {
namespace {

using FeedTest = ServiceTest;

TEST_F(FeedTest, TheDefaultFeedHoldsACurrentWindowAndThreePicturesOfThisService) {
  const Reply feed = api_.Get("/mobilegames/banners.xml");
  EXPECT_EQ(feed.status, 200);
  EXPECT_EQ(feed.content_type, "application/xml; charset=utf-8");
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(feed.text.c_str())) << feed.text;
  const pugi::xml_node game = document.child("notification").child("game");
  EXPECT_STREQ(game.attribute("id").value(), "Markwell");
  const std::string start = game.child_value("startDate");
  const std::string end = game.child_value("endDate");
  const std::string now = LocalNow();
  // Dates are compared as text, which follows time only while both have the same fixed-width form,
  // so the lengths are checked first.
  ASSERT_EQ(start.size(), now.size());
  ASSERT_EQ(end.size(), now.size());
  EXPECT_LT(start, now);
  EXPECT_LT(now, end);
  EXPECT_STRNE(game.child_value("title"), "");

  const std::string base = "http://127.0.0.1:" + std::to_string(service_.Port());
  int pictures = 0;
  for (const pugi::xml_node item : game.children("item")) {
    const std::string image = item.child_value("image");
    EXPECT_EQ(item.child_value("link"), image);
    // Must stop the test on failure: the substr below cuts off the base unseen and throws if the
    // address is shorter.
    ASSERT_EQ(image.rfind(base + "/", 0), 0u) << image;
    const Reply picture = api_.Get(image.substr(base.size()));
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.content_type, "image/png");
    // The bytes read below go up to index 23.
    ASSERT_GT(picture.text.size(), 24u);
    EXPECT_EQ(picture.text.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // A plain char may be signed, and a byte above 127 would then turn negative and spoil the sum
    // of shifted bytes.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(picture.text[i]); };
    // A PNG keeps its width in bytes 16 to 19 and its height in 20 to 23, highest byte first: 720
    // is 0, 0, 2, 208, as 2 * 256 + 208 = 720.
    EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), 720) << "width";
    EXPECT_EQ((byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23), 360) << "height";
    ++pictures;
  }
  EXPECT_EQ(pictures, 3);
}

TEST_F(FeedTest, PictureAddressesFollowTheHostTheClientUsed) {
  struct Case {
    const char* host;
    std::string base;
  };
  // Expected when the Host header is empty or holds characters that do not belong in a host name.
  const std::string own = "http://127.0.0.1:" + std::to_string(service_.Port()) + "/";
  const Case cases[] = {
      {"tallykeep.test:9000", "http://tallykeep.test:9000/"},
      {"[::1]:8080", "http://[::1]:8080/"},
      {"evil.test/\"><x", own},
      {"", own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    const Reply feed = api_.Get("/mobilegames/banners.xml", {{"Host", c.host}});
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(feed.text.c_str()));
    const std::string image = document.child("notification").child("game").child("item").child_value("image");
    EXPECT_EQ(image.rfind(c.base, 0), 0u) << image;
  }
}

TEST_F(FeedTest, AFeedInTheDataFolderIsServedAsItIs) {
  const std::string custom =
      "<notification><game id=\"MARKWELL\"><startDate>2030-01-01 00:00:00</startDate>"
      "<endDate>2030-02-01 00:00:00</endDate><title>Promoção</title></game></notification>";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the request. The service is already running and must take it up without a restart.
  std::ofstream(data_.Path() / "banners.xml") << custom;
  const Reply feed = api_.Get("/mobilegames/banners.xml");
  EXPECT_EQ(feed.status, 200);
  EXPECT_EQ(feed.text, custom);
}

TEST_F(FeedTest, AnUnknownPictureIsNotFound) {
  ExpectMessage(api_.Get("/mobilegames/banners/nenhuma.png"), 404);
  // A `..` in the name gets the same 404 as an unknown picture.
  ExpectMessage(api_.Get("/mobilegames/banners/../tallykeep.sqlite3"), 404);
}

}  // namespace
}  // namespace tk::service::testing
