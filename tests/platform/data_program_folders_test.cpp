/*
 * Check that files from an earlier data folder move into a new one that holds none, that existing
 * files there are never replaced, and that a missing earlier folder changes nothing.
 */
#include <gtest/gtest.h>

#include "platform/data/program_folders.h"
#include "platform/data_test_support.h"

using data_test::ReadRaw;
using data_test::TempFolder;
using data_test::WriteRaw;

TEST(DataProgramFolders, EarlierDataMovesInOnlyWhileTheNewFolderHoldsNoFile) {
  TempFolder root;
  auto earlier = root / "earlier";
  auto folder = root / "folder";
  std::filesystem::create_directories(earlier);
  // A subfolder is not a file, so the move must still happen.
  std::filesystem::create_directories(folder / "kept-subfolder");
  WriteRaw(earlier / "GameState.dat", "saved game");
  WriteRaw(earlier / "settings.json", "{}");

  platform::MoveInEarlierData(earlier, folder);
  EXPECT_EQ(ReadRaw(folder / "GameState.dat"), "saved game");
  EXPECT_EQ(ReadRaw(folder / "settings.json"), "{}");
  // The data is moved rather than copied, so the earlier folder no longer has it.
  EXPECT_FALSE(std::filesystem::exists(earlier / "GameState.dat"));

  // Once the new folder has data of its own, an earlier folder never replaces it.
  WriteRaw(earlier / "GameState.dat", "older game");
  // Different texts under one name reveal an overwrite in either direction.
  WriteRaw(folder / "GameState.dat", "newer game");
  platform::MoveInEarlierData(earlier, folder);
  EXPECT_EQ(ReadRaw(folder / "GameState.dat"), "newer game");
  EXPECT_EQ(ReadRaw(earlier / "GameState.dat"), "older game");

  platform::MoveInEarlierData(root / "missing", folder);
  EXPECT_EQ(ReadRaw(folder / "GameState.dat"), "newer game");
}
