/*
 * Checks Settings against a real settings.json on disk. The fixture points the process-wide
 * DataFolder at a temporary folder before the test body runs, so no test sees values stored by
 * another. Tests store and read through Settings, and where the disk matters they also read the
 * file raw, kill a writing process, or plant damaged bytes before the first read.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/data/json_value.h"
#include "platform/data/settings.h"
#include "platform/data_test_support.h"

using platform::Settings;
namespace fs = std::filesystem;

namespace {

class DataSettings : public testing::Test {
 protected:
  // Has to come before any Settings call, since the folder decides which file is used. A fatal
  // failure here makes the test framework skip the body.
  void SetUp() override { ASSERT_TRUE(platform::DataFolder::Set(folder_.Path())); }
  fs::path StoreFile() const { return folder_ / "settings.json"; }
  std::vector<fs::path> AsideFiles() const { return data_test::AsideCopiesOf(StoreFile()); }

  data_test::TempFolder folder_;
};

}  // namespace

TEST_F(DataSettings, StoresTextsAndIntegersByKey) {
  EXPECT_FALSE(Settings::HasKey("UserToken"));
  EXPECT_EQ(Settings::GetString("UserToken", "none"), "none");
  ASSERT_TRUE(Settings::SetString("UserToken", "abc"));
  ASSERT_TRUE(Settings::SetInt("CurrentTime", -5));
  ASSERT_TRUE(Settings::SetString("Name", "João"));
  EXPECT_TRUE(Settings::HasKey("UserToken"));
  EXPECT_EQ(Settings::GetString("UserToken"), "abc");
  // The default 1 differs from the stored -5, so a lost key cannot pass for a stored one.
  EXPECT_EQ(Settings::GetInt("CurrentTime", 1), -5);
  EXPECT_EQ(Settings::GetString("Name"), "João");

  ASSERT_TRUE(Settings::SetString("UserToken", "def"));
  EXPECT_EQ(Settings::GetString("UserToken"), "def");
  ASSERT_TRUE(Settings::DeleteKey("UserToken"));
  EXPECT_FALSE(Settings::HasKey("UserToken"));
  EXPECT_TRUE(Settings::HasKey("Name"));
  ASSERT_TRUE(Settings::DeleteAll());
  EXPECT_FALSE(Settings::HasKey("Name"));
  EXPECT_FALSE(Settings::HasKey("CurrentTime"));
}

TEST_F(DataSettings, AKeyOfTheOtherKindReadsAsTheDefault) {
  Settings::SetString("Text", "12");
  Settings::SetInt("Number", 12);
  // "12" would convert cleanly to a number, so getting -1 shows that no conversion between kinds
  // takes place.
  EXPECT_EQ(Settings::GetInt("Text", -1), -1);
  EXPECT_EQ(Settings::GetString("Number", "default"), "default");
}

TEST_F(DataSettings, StoringNoTextStoresTheEmptyText) {
  // A missing text is stored as "" and does not remove the key, which is why the default is not
  // returned below.
  ASSERT_TRUE(Settings::SetString("Gender", std::nullopt));
  EXPECT_TRUE(Settings::HasKey("Gender"));
  EXPECT_EQ(Settings::GetString("Gender", "default"), "");
}

TEST_F(DataSettings, EveryChangeIsOnDiskAtOnceAndPrivate) {
  Settings::SetString("UserToken", "secret");
  Settings::SetInt("StartDate", 7);
  // Reads the file with no flush or shutdown call in between; each Set has to have written it
  // before returning.
  auto stored = platform::JsonValue::Parse(data_test::ReadRaw(StoreFile()));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetString("UserToken"), "secret");
  EXPECT_EQ(stored->GetInt("StartDate"), 7);
  EXPECT_EQ(data_test::PermissionsOf(StoreFile()), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DataSettings, KilledWhileStoringLeavesAReadableStore) {
  // Gives the store a Counter before the first fork, so a child killed before its first write
  // still leaves one to find.
  Settings::SetInt("Counter", 0);
  data_test::KillWhileWriting(
      15,
      [] {
        for (int value = 1;; ++value) Settings::SetInt("Counter", value);
      },
      [&] {
        auto stored = platform::JsonValue::Parse(data_test::ReadRaw(StoreFile()));
        ASSERT_TRUE(stored && stored->GetInt("Counter"));
      });
  EXPECT_TRUE(AsideFiles().empty());
}

class DamagedSettings : public DataSettings, public testing::WithParamInterface<std::string> {};

TEST_P(DamagedSettings, ReadAsEmptyKeptAsideAndLogged) {
  // The damaged bytes must be in place before the first Settings call, and the log capture must
  // exist before that call reports them.
  data_test::WriteRaw(StoreFile(), GetParam());
  platform::LogCapture log;

  EXPECT_FALSE(Settings::HasKey("UserToken"));

  std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(data_test::ReadRaw(aside[0]), GetParam());
  EXPECT_TRUE(log.ContainsError("Stored settings were damaged"));
  ASSERT_TRUE(Settings::SetString("UserToken", "new"));
  EXPECT_EQ(Settings::GetString("UserToken"), "new");
  // Still one copy: storing after the damage starts a good file and sets nothing aside again.
  EXPECT_EQ(AsideFiles().size(), 1u);
}

// Well-formed JSON counts as damaged too when it is not an object or holds a nested object, a
// fraction or a boolean. The last case passes its length, 4, because the text contains a zero byte
// and would otherwise end after two bytes.
INSTANTIATE_TEST_SUITE_P(Data, DamagedSettings,
                         testing::Values("", "not json", R"({"UserToken":"abc")", R"(["UserToken"])",
                                         R"({"UserToken":{"nested":1}})", R"({"Ratio":0.5})",
                                         R"({"Flag":true})", std::string("\xff\xfe\0\x01", 4)));

TEST_F(DataSettings, AnotherStoreFileKeepsItsValuesPrivateAndThroughDeleteAll) {
  constexpr platform::StoredValues other("preferences.json");
  ASSERT_TRUE(other.SetInt("Sounds", 0));
  ASSERT_TRUE(Settings::SetString("UserToken", "abc"));
  ASSERT_TRUE(Settings::DeleteAll());
  EXPECT_FALSE(Settings::HasKey("UserToken"));
  // The stored 0 survives Settings::DeleteAll; a lost value would read as the default 1.
  EXPECT_EQ(other.GetInt("Sounds", 1), 0);
  EXPECT_FALSE(Settings::HasKey("Sounds"));
  EXPECT_EQ(fs::status(folder_ / "preferences.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}
