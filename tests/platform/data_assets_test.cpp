/*
 * Check reading assets by name under a root folder, the UTF-8 rule for text, and the refusal of
 * names that could lead outside the root. The fixture fills a temporary folder, points the shared
 * asset root at it and puts the earlier root back afterwards. A separate suite hands byte
 * sequences straight to the UTF-8 validator.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data_test_support.h"

using platform::Assets;

namespace {

class DataAssets : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = Assets::Root();
    std::filesystem::create_directories(root_ / "games");
    data_test::WriteRaw(root_ / "games" / "Truco.json", "{\"name\":\"Truco\"}");
    // In UTF-8 the byte e3 opens a three-byte character, but a plain 'o' follows, so this file can
    // be read as bytes and not as text.
    data_test::WriteRaw(root_ / "games" / "latin1.txt", "Jo\xe3o");
    data_test::WriteRaw(root_.Path().parent_path() / (root_.Path().filename().string() + "-secret"), "secret");
    Assets::SetRoot(root_.Path());
  }
  void TearDown() override {
    // This file lies beside root_, not inside it, so it is removed by name.
    std::filesystem::remove(root_.Path().parent_path() / (root_.Path().filename().string() + "-secret"));
    Assets::SetRoot(previous_);
  }

  data_test::TempFolder root_;
  std::filesystem::path previous_;
};

}  // namespace

TEST_F(DataAssets, ReadsByRelativeName) {
  EXPECT_TRUE(Assets::Exists("games/Truco.json"));
  EXPECT_FALSE(Assets::Exists("games/Sueca.json"));
  // A folder does not count as an asset, even though the path exists.
  EXPECT_FALSE(Assets::Exists("games"));
  EXPECT_EQ(Assets::ReadText("games/Truco.json"), "{\"name\":\"Truco\"}");
  EXPECT_EQ(Assets::ReadBytes("games/latin1.txt"), "Jo\xe3o");
  EXPECT_EQ(Assets::ReadText("games/Sueca.json"), std::nullopt);
}

TEST_F(DataAssets, TextMustBeUtf8) {
  platform::LogCapture log;
  EXPECT_EQ(Assets::ReadText("games/latin1.txt"), std::nullopt);
  EXPECT_TRUE(log.ContainsError("not UTF-8"));
}

class AssetNameRefused : public DataAssets, public testing::WithParamInterface<std::string> {};

TEST_P(AssetNameRefused, WhenItCouldLeaveTheRoot) {
  platform::LogCapture log;
  EXPECT_FALSE(Assets::Exists(GetParam()));
  EXPECT_EQ(Assets::ReadBytes(GetParam()), std::nullopt);
  EXPECT_TRUE(log.ContainsError("Asset name refused"));
}

// The last name is given its length of 18, 16 for the path plus the NUL and the 'x'. Cut at the
// NUL it would name an existing file, so it must be refused as a whole.
INSTANTIATE_TEST_SUITE_P(Data, AssetNameRefused,
                         testing::Values("", "/etc/passwd", "../secret", "games/../../secret", "..",
                                         std::string("games/Truco.json\0x", 18)));

struct Utf8Case {
  std::string text;
  bool valid;
};

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, Validation) { EXPECT_EQ(platform::IsValidUtf8(GetParam().text), GetParam().valid); }

// The refused bytes are cut-off characters (e3, c3), overlong forms of '/' (c0 af, e0 80 af), the
// surrogate U+D800 (ed a0 80), U+110000, which is one past the last code point (f4 90 80 80), and
// a lone continuation byte (80).
INSTANTIATE_TEST_SUITE_P(Data, Utf8,
                         testing::Values(Utf8Case{"", true}, Utf8Case{"Ação", true}, Utf8Case{"\xf0\x9f\x83\x8f", true},
                                         Utf8Case{"\xe3", false}, Utf8Case{"\xc3", false}, Utf8Case{"\xc0\xaf", false},
                                         Utf8Case{"\xed\xa0\x80", false}, Utf8Case{"\xf4\x90\x80\x80", false},
                                         Utf8Case{"\xe0\x80\xaf", false}, Utf8Case{"\x80", false}));
