/*
 * Check that an append file adds after existing content, shows its lines to readers before a sync,
 * runs the files hook on sync and cannot be opened in a missing folder.
 */
#include <gtest/gtest.h>

#include "platform/data/append_file.h"
#include "platform/data/files.h"
#include "platform/data_test_support.h"

using data_test::TempFolder;

TEST(DataAppendFile, AppendsPrivatelyAfterWhatIsThereAndSyncRunsTheFilesHook) {
  TempFolder folder;
  const auto file = folder / "game.journal";
  ASSERT_TRUE(platform::WriteFileAtomically(file, "head\n"));
  int changes = 0;
  platform::OnFilesChanged([&changes] { ++changes; });
  {
    auto journal = platform::AppendFile::Open(file);
    ASSERT_TRUE(journal);
    EXPECT_TRUE(journal->Append("P 0 1\n"));
    EXPECT_TRUE(journal->Append("P 0 2\n"));
    EXPECT_EQ(platform::ReadFile(file), "head\nP 0 1\nP 0 2\n");  // readable before any flush
    // Sampled after the appends, so only a change made by Sync counts.
    const int before = changes;
    EXPECT_TRUE(journal->Sync());
    EXPECT_EQ(changes, before + 1);
  }
  // The hook refers to the local counter, so it is cleared before that goes away.
  platform::OnFilesChanged(nullptr);
  EXPECT_EQ(data_test::PermissionsOf(file), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(platform::AppendFile::Open(folder / "missing" / "game.journal"));
}
