/*
 * Check atomic writing, bounded reading, removal, keeping a damaged file aside and the setup of
 * the data folder. Each test works in its own temporary folder, and several compare the folder's
 * complete listing, so a leftover temporary file shows up as an extra name. One test kills a
 * writer in the middle of its work to check that readers find complete contents.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/data/files.h"
#include "platform/data_test_support.h"

using data_test::TempFolder;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order. Sorting goes by byte, so '.' comes before capitals and
  // capitals before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(DataFiles, AtomicWriteCreatesAndReplacesPrivately) {
  TempFolder folder;
  const fs::path file = folder / "state.dat";
  ASSERT_TRUE(platform::WriteFileAtomically(file, "first"));
  // The explicit length keeps the NUL and what follows it; a plain literal would end after "se".
  ASSERT_TRUE(platform::WriteFileAtomically(file, std::string("se\0cond", 7)));
  EXPECT_EQ(platform::ReadFile(file), std::string("se\0cond", 7));
  EXPECT_EQ(data_test::PermissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"state.dat"});
}

TEST(DataFiles, FailedWriteKeepsTheOldTargetLogsAndLeavesNoTemporary) {
  TempFolder folder;
  const fs::path occupied = folder / "occupied";
  // A file cannot be renamed over a folder, so a write to this path must fail. The folder inside
  // it later shows that the target was not cleared first.
  fs::create_directory(occupied);
  fs::create_directory(occupied / "inside");
  platform::LogCapture log;

  EXPECT_FALSE(platform::WriteFileAtomically(occupied, "bytes"));
  EXPECT_FALSE(platform::WriteFileAtomically(folder / "missing" / "file", "bytes"));

  EXPECT_TRUE(fs::is_directory(occupied / "inside"));
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"occupied"});
  EXPECT_TRUE(log.ContainsError("Couldn't write " + occupied.string()));
  EXPECT_TRUE(log.ContainsError("missing"));
}

TEST(DataFiles, KilledWriterLeavesTheOldOrTheNewBytes) {
  TempFolder folder;
  const fs::path file = folder / "state.dat";
  // The two contents differ in both letter and length, so a mixed or shortened file equals
  // neither.
  const std::string older(256 * 1024, 'o');
  const std::string newer(512 * 1024, 'n');
  // Written before the writer starts, so a reader finds a complete file even if no later write
  // finishes.
  ASSERT_TRUE(platform::WriteFileAtomically(file, older));
  bool sawNewer = false;
  data_test::KillWhileWriting(
      25,
      [&] {
        // Never returns; the loop ends only when the writer is killed. It starts with the newer
        // bytes, so the first finished write is already visible as a change.
        for (bool flip = true;; flip = !flip) platform::WriteFileAtomically(file, flip ? newer : older);
      },
      [&] {
        std::optional<std::string> bytes = platform::ReadFile(file);
        ASSERT_TRUE(bytes);
        // Comparing inside ASSERT_TRUE keeps hundreds of kilobytes out of a failure message.
        ASSERT_TRUE(*bytes == older || *bytes == newer) << "size " << bytes->size();
        sawNewer = sawNewer || *bytes == newer;
      });
  // Seeing only the older bytes would also pass the check above, without a single replacement
  // having been tried.
  EXPECT_TRUE(sawNewer) << "the writer never finished a write before it was killed";
}

TEST(DataFiles, ReadRefusesMissingFoldersAndOversizedFiles) {
  TempFolder folder;
  data_test::WriteRaw(folder / "ten", "0123456789");
  // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9.
  EXPECT_EQ(platform::ReadFile(folder / "ten", 10), "0123456789");
  EXPECT_EQ(platform::ReadFile(folder / "ten", 9), std::nullopt);
  EXPECT_EQ(platform::ReadFile(folder / "absent"), std::nullopt);
  EXPECT_EQ(platform::ReadFile(folder.Path()), std::nullopt);
}

TEST(DataFiles, RemoveIsQuietForMissingFiles) {
  TempFolder folder;
  data_test::WriteRaw(folder / "file", "x");
  EXPECT_TRUE(platform::RemoveFile(folder / "file"));
  EXPECT_FALSE(platform::FileExists(folder / "file"));
  // Removing a file that is already gone succeeds, since the wanted state is reached.
  EXPECT_TRUE(platform::RemoveFile(folder / "file"));
}

TEST(DataFiles, KeepAsideNeverOverwritesAnEarlierCopy) {
  TempFolder folder;
  const fs::path file = folder / "settings.json";
  data_test::WriteRaw(file, "one");
  auto first = platform::KeepAside(file);
  // KeepAside moved the first file away, so the same name is written again to make the second copy
  // compete with the first.
  data_test::WriteRaw(file, "two");
  auto second = platform::KeepAside(file);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  // rfind from position 0 is a starts-with test; the rest of the name is left open.
  EXPECT_EQ(first->filename().string().rfind("settings.json.damaged-", 0), 0u);
  EXPECT_EQ(data_test::ReadRaw(*first), "one");
  EXPECT_EQ(data_test::ReadRaw(*second), "two");
  EXPECT_FALSE(fs::exists(file));
}

TEST(DataFiles, DataFolderIsCreatedPrivate) {
  TempFolder parent;
  // Neither "app" nor "data" exists yet, so Set has to create both levels.
  const fs::path folder = parent / "app" / "data";
  ASSERT_TRUE(platform::DataFolder::Set(folder));
  EXPECT_EQ(platform::DataFolder::Path(), folder);
  EXPECT_EQ(platform::DataFolder::File("GameState.dat"), folder / "GameState.dat");
  EXPECT_EQ(data_test::PermissionsOf(folder), fs::perms::owner_all);
}

TEST(DataFiles, DataFolderRemovesOnlyStaleTemporariesOfItsOwnWrites) {
  TempFolder folder;
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Only the first two names go: a leading dot, a file name, a dot and six characters, an hour
  // old. The others stay because fresh1 is recent, "damaged" has seven letters, "notes" lacks the
  // leading dot, and the remaining two are ordinary names.
  for (const char* name : {".GameState.dat.a1B2c3", ".settings.json.Zz9Yy8", ".GameState.dat.fresh1", "GameState.dat",
                           ".GameState.dat.damaged", "notes.a1B2c3", ".profile"}) {
    data_test::WriteRaw(folder / name, "x");
    if (std::string_view(name) != ".GameState.dat.fresh1") fs::last_write_time(folder / name, hourAgo);
  }
  // Has the shape and age of a stale temporary but is a folder, so it must stay.
  fs::create_directory(folder / ".cache.d4E5f6");
  fs::last_write_time(folder / ".cache.d4E5f6", hourAgo);

  ASSERT_TRUE(platform::DataFolder::Set(folder.Path()));

  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{".GameState.dat.damaged", ".GameState.dat.fresh1",
                                                             ".cache.d4E5f6", ".profile", "GameState.dat",
                                                             "notes.a1B2c3"}));
}
