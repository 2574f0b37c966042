// BListView::AddList: a list of rows goes in at once, or nothing does.

#include "../core/GuiFixture.h"

#include <List.h>
#include <ListView.h>
#include <StringItem.h>

TEST_F(GuiTest, ListViewAddsAWholeListOrNothing)
{
	BStringItem a("a"), b("b"), c("c"), d("d"), e("e");
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 99, 99), "Rows");
	BListView* view = new BListView(BRect(0, 0, 99, 99), "rows");
	window->AddChild(view);
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	ASSERT_TRUE(view->AddItem(&a));
	ASSERT_TRUE(view->AddItem(&b));

	BList more;
	more.AddItem(&c);
	more.AddItem(&d);
	EXPECT_TRUE(view->AddList(&more, 1));
	BList last;
	last.AddItem(&e);
	EXPECT_TRUE(view->AddList(&last));
	const BListItem* expected[] = { &a, &c, &d, &b, &e };
	ASSERT_EQ(view->CountItems(), 5);
	for (int32 i = 0; i < 5; i++) {
		EXPECT_EQ(view->ItemAt(i), expected[i]) << i;
		// The rows follow each other on screen.
		if (i > 0) {
			EXPECT_EQ(view->ItemFrame(i).top, view->ItemFrame(i - 1).bottom + 1) << i;
		}
	}

	// Refused as a whole: a row already shown, a NULL row, a bad index, no list.
	BStringItem f("f");
	BList taken;
	taken.AddItem(&f);
	taken.AddItem(&a);
	BList withNull;
	withNull.AddItem(&f);
	withNull.AddItem(nullptr);
	BList twice;
	twice.AddItem(&f);
	twice.AddItem(&f);
	EXPECT_FALSE(view->AddList(&taken));
	EXPECT_FALSE(view->AddList(&withNull));
	EXPECT_FALSE(view->AddList(&twice));
	EXPECT_FALSE(view->AddList(&last, 9));
	EXPECT_FALSE(view->AddList(&last, -1));
	EXPECT_FALSE(view->AddList(nullptr));
	EXPECT_EQ(view->CountItems(), 5);
	EXPECT_EQ(view->IndexOf(&f), -1);
	view->MakeEmpty();
	window->Unlock();
}
