// The gallery's table window, used as a person would: it shows a
// hierarchical table of six kinds of column that sorts, edits and expands.

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "TableGalleryWindow.h"

class TableGalleryTest : public WidgetsTest {
protected:
	void
	SetUp() override
	{
		WidgetsTest::SetUp();
		fGallery = new TableGalleryWindow(nullptr);
		fGallery->Show();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
	TableGalleryWindow* fGallery = nullptr;
};

TEST_F(TableGalleryTest, ShowsAHierarchicalTableOfSixKinds)
{
	ASSERT_TRUE(fGallery->Lock());
	TableListView* table = fGallery->Table();
	EXPECT_EQ(table->CountColumns(), 7);
	int32 total = TableGalleryWindow::kTopRows
	    * (1 + TableGalleryWindow::kMiddleRows * (1 + TableGalleryWindow::kLeafRows));
	EXPECT_EQ(table->FullListCountItems(), total);
	EXPECT_LT(table->CountItems(), total);
	fGallery->Unlock();
	Screenshot(fGallery, "table-gallery");
}
