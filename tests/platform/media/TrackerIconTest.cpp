// BNodeInfo's icons: a folder has one at both sizes, in both forms.

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Directory.h>
#include <Entry.h>
#include <Node.h>
#include <NodeInfo.h>

#include "TestEnvironment.h"

namespace {

// Whether an icon was drawn: a good part of it is not transparent.
bool
HasPicture(const BBitmap& icon)
{
	// The bounds are inclusive, so the width is one less than the pixel count. The icon is taken
	// to be square.
	int32 size = icon.Bounds().IntegerWidth() + 1;
	int32 visible = 0;
	for (int32 y = 0; y < size; y++) {
		for (int32 x = 0; x < size; x++)
			visible += icon.vn_ColorAt(x, y).alpha >= 128 ? 1 : 0;
	}
	// The limit is 32 pixels for a 16-pixel icon and 128 for a 32-pixel one.
	return visible > size * size / 8;
}

} // namespace

TEST(TrackerIcon, AFolderHasBothSizesInBothForms)
{
	std::string folder = VarnookTest::TestDir() + "/Folder";
	ASSERT_EQ(create_directory(folder.c_str(), 0755), B_OK);
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(folder.c_str(), &ref), B_OK);
	BNode node(&ref);
	BNodeInfo info(&node);
	ASSERT_EQ(info.InitCheck(), B_OK);

	for (icon_size size : { B_MINI_ICON, B_LARGE_ICON }) {
		// Adds the size to failure messages, which would otherwise not tell the two rounds apart.
		SCOPED_TRACE(int(size));
		float edge = float(size) - 1;
		// The two calls draw into separate bitmaps, so a picture drawn by one cannot hide that the
		// other drew nothing.
		BBitmap fromNode(BRect(0, 0, edge, edge), 0, B_RGBA32);
		BBitmap fromRef(BRect(0, 0, edge, edge), 0, B_RGBA32);
		ASSERT_EQ(info.GetTrackerIcon(&fromNode, size), B_OK);
		ASSERT_EQ(BNodeInfo::GetTrackerIcon(&ref, &fromRef, size), B_OK);
		EXPECT_TRUE(HasPicture(fromNode));
		EXPECT_TRUE(HasPicture(fromRef));
		// A bitmap of the other size is refused.
		icon_size other = size == B_MINI_ICON ? B_LARGE_ICON : B_MINI_ICON;
		EXPECT_EQ(info.GetTrackerIcon(&fromNode, other), B_BAD_VALUE);
		EXPECT_EQ(BNodeInfo::GetTrackerIcon(&ref, &fromRef, other), B_BAD_VALUE);
	}

	BBitmap icon(BRect(0, 0, 31, 31), 0, B_RGBA32);
	// This BNodeInfo was given no node. The bitmap has the large size, so the missing node is what
	// the error reports.
	EXPECT_EQ(BNodeInfo().GetTrackerIcon(&icon), B_NO_INIT);
	entry_ref gone;
	// The ref can be made because its directory exists; the missing entry is noticed only when the
	// icon is requested.
	ASSERT_EQ(get_ref_for_path((folder + "/gone").c_str(), &gone), B_OK);
	EXPECT_EQ(BNodeInfo::GetTrackerIcon(&gone, &icon), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(BNodeInfo::GetTrackerIcon(nullptr, &icon), B_BAD_VALUE);
}
