// The gallery's table window, used as a person would: it shows a
// hierarchical table of six kinds of column that sorts, edits and expands.

#include <gtest/gtest.h>

#include <ScrollBar.h>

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

TEST_F(TableGalleryTest, NarrowColumnsCutTheirCellsAndLabelsWithDots)
{
	ASSERT_TRUE(fGallery->Lock());
	TableListView* table = fGallery->Table();
	table->ColumnAt("name")->SetWidth(90);
	table->ColumnAt("modified")->SetWidth(45);
	int32 first = table->IndexOfUid(1);
	table->Select(first + 2);
	fGallery->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(fGallery->Lock());
	// Cells are cut when drawn; labels as soon as the width changes.
	TableCell* cell = table->TableItemAt(first + 8)->FindCell("name");
	ASSERT_NE(cell, nullptr);
	EXPECT_NE(std::string(cell->ShownText()).find("..."), std::string::npos) << cell->ShownText();
	EXPECT_STREQ(table->ColumnAt("modified")->HeaderText(), "Mo...");
	fGallery->Unlock();
	Screenshot(fGallery, "table-gallery-narrow");
}

TEST_F(TableGalleryTest, TheRowsStayBelowTheHeaderWhenTheWindowResizes)
{
	ASSERT_TRUE(fGallery->Lock());
	BScrollBar* bar = fGallery->Table()->ScrollBar(B_VERTICAL);
	ASSERT_NE(bar, nullptr);
	float barTop = bar->Frame().top;
	fGallery->Unlock();
	ASSERT_TRUE(vn_test::ResizeWindow(fGallery, 500, 300));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::ResizeWindow(fGallery, 760, 520));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(fGallery->Lock());
	TableListView* table = fGallery->Table();
	BRect header = table->HeaderView()->Frame();
	BRect rows = table->Frame();
	EXPECT_EQ(rows.top, header.bottom + 1);
	EXPECT_EQ(rows.left, header.left);
	EXPECT_EQ(rows.Width(), header.Width());
	EXPECT_GT(rows.Height(), 300);
	// The bar starts below the columns menu button, however often the window resizes.
	EXPECT_EQ(bar->Frame().top, barTop);
	fGallery->Unlock();
	Screenshot(fGallery, "table-gallery-resized");
}
