/*
 * Checks BVolume and BVolumeRoster against the real file systems of the machine: the volume that
 * holds the test folder, found through dev_for_path, and the boot volume at "/". Sizes and names
 * differ between machines, so they are held against bounds and each other, not against fixed
 * values.
 */
#include <gtest/gtest.h>

#include <string>

#include <Directory.h>
#include <Path.h>
#include <Volume.h>
#include <VolumeRoster.h>

#include "TestEnvironment.h"

TEST(VolumeTest, TheTestFolderLiesOnAKnownVolume)
{
	// Kept as a signed int64 until checked: errors are negative, which an unsigned dev_t could not
	// show.
	int64 found = dev_for_path(VarnookTest::TestDir().c_str());
	ASSERT_GE(found, 0);
	dev_t device = dev_t(found);
	BVolume volume(device);
	ASSERT_EQ(volume.InitCheck(), B_OK);
	EXPECT_EQ(volume.Device(), device);
	EXPECT_GT(volume.Capacity(), 0);
	EXPECT_GE(volume.FreeBytes(), 0);
	EXPECT_LE(volume.FreeBytes(), volume.Capacity());
	char name[B_FILE_NAME_LENGTH];
	ASSERT_EQ(volume.GetName(name), B_OK);
	EXPECT_NE(name[0], '\0');

	BDirectory root;
	ASSERT_EQ(volume.GetRootDirectory(&root), B_OK);
	EXPECT_TRUE(root.IsRootDirectory());
	EXPECT_EQ(dev_for_path(root.Path()), int64(device));
}

TEST(VolumeTest, RosterListsTheBootVolume)
{
	BVolumeRoster roster;
	BVolume boot;
	ASSERT_EQ(roster.GetBootVolume(&boot), B_OK);
	EXPECT_STREQ(boot.RootPath(), "/");
	bool seen = false;
	BVolume volume;
	while (roster.GetNextVolume(&volume) == B_OK)
		seen = seen || volume == boot;
	EXPECT_TRUE(seen);

	EXPECT_EQ(BVolume(dev_t(-7)).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(dev_for_path("/no/such/path"), B_ENTRY_NOT_FOUND);
}
