// Drops carry their point in the message's own fields, and a file dragged
// from another program is announced to the views it hovers over.

#include "DropTargetView.h"

namespace {

const uint32 kRowDrag = 'DRAG';

// Drags a message out of the rectangle (10, 10)-(49, 29) on a press.
class SourceView : public RecordingView {
public:
	SourceView(BRect frame) :
	    RecordingView(frame, "source")
	{
	}
	void
	MouseDown(BPoint) override
	{
		BMessage drag(kRowDrag);
		// A stale point of the sender's own must not survive the drop.
		drag.AddPoint("_drop_point_", BPoint(-1, -1));
		drag.AddString("_drop_offset_", "not a point");
		DragMessage(&drag, BRect(10, 10, 49, 29));
	}
};

} // namespace

TEST_F(GuiTest, DroppedMessagesCarryTheirPointFields)
{
	RecordingWindow* window = new RecordingWindow(BRect(50, 60, 249, 159), "Drops");
	window->AddChild(new SourceView(BRect(0, 0, 99, 99)));
	DropTargetView* target = new DropTargetView(BRect(100, 0, 199, 99), "target");
	window->AddChild(target);
	ShowAndWait(window);
	BPoint origin = window->Frame().LeftTop();

	// Our own drag: pressed 15, 12 into the dragged rectangle, released on the target.
	ASSERT_TRUE(vn_test::Drag(window, "source", BPoint(25, 22), BPoint(160, 40), 6));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// A file from another program: no rectangle, so no offset.
	std::string file = VarnookTest::WriteFile("in/report.txt", "x");
	ASSERT_TRUE(vn_test::DropFiles(window, "target", BPoint(30, 70), { file }));
	ASSERT_TRUE(vn_test::WaitForIdle());

	ASSERT_EQ(target->drops.size(), 2u);
	struct Expected {
		uint32 what;
		BPoint point;
		BPoint offset;
	} expected[] = {
		{ kRowDrag, origin + BPoint(160, 40), BPoint(15, 12) },
		{ B_SIMPLE_DATA, origin + BPoint(130, 70), BPoint(0, 0) },
	};
	for (size_t i = 0; i < 2; i++) {
		const BMessage& drop = target->drops[i];
		SCOPED_TRACE(i);
		EXPECT_EQ(drop.what, expected[i].what);
		ASSERT_TRUE(drop.HasPoint("_drop_point_"));
		EXPECT_EQ(drop.FindPoint("_drop_point_"), expected[i].point);
		EXPECT_EQ(drop.FindPoint("_drop_offset_"), expected[i].offset);
		type_code type = 0;
		int32 count = 0;
		ASSERT_EQ(drop.GetInfo("_drop_point_", &type, &count), B_OK);
		EXPECT_EQ(count, 1);
		ASSERT_EQ(drop.GetInfo("_drop_offset_", &type, &count), B_OK);
		EXPECT_EQ(type, B_POINT_TYPE);
		// The fields agree with what the delivery says.
		BPoint offset;
		EXPECT_EQ(drop.DropPoint(&offset), expected[i].point);
		EXPECT_EQ(offset, expected[i].offset);
	}
}

TEST_F(GuiTest, FilesHoveringFromAnotherProgramReachTheViewsBelow)
{
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 199, 99), "Hover");
	DropTargetView* left = new DropTargetView(BRect(0, 0, 99, 99), "left");
	DropTargetView* right = new DropTargetView(BRect(100, 0, 199, 99), "right");
	window->AddChild(left);
	window->AddChild(right);
	ShowAndWait(window);
	std::string one = VarnookTest::WriteFile("a/one.txt", "1");
	std::string two = VarnookTest::WriteFile("a/two.txt", "2");
	std::string gone = VarnookTest::TestDir() + "/a/gone.txt";
	const std::vector<std::string> files = { one, gone, two };

	// In over the left view, across to the right one, and out of the window.
	ASSERT_TRUE(vn_test::HoverFiles(window, "left", BPoint(10, 10), files));
	ASSERT_TRUE(vn_test::HoverFiles(window, "left", BPoint(20, 10), files));
	ASSERT_TRUE(vn_test::HoverFiles(window, "right", BPoint(10, 10), files));
	ASSERT_TRUE(vn_test::HoverLeave(window));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(left->moves,
	    (std::vector<std::string> { "entered with one.txt two.txt", "inside with one.txt two.txt",
	        "exited with one.txt two.txt" }));
	EXPECT_EQ(right->moves,
	    (std::vector<std::string> {
	        "entered with one.txt two.txt", "exited with one.txt two.txt" }));
	EXPECT_TRUE(left->drops.empty());
	EXPECT_TRUE(right->drops.empty());

	// Hovering and then dropping: the drop is the message the view was shown.
	right->moves.clear();
	ASSERT_TRUE(vn_test::HoverFiles(window, "right", BPoint(30, 30), { one }));
	ASSERT_TRUE(vn_test::DropFiles(window, "right", BPoint(30, 30), { one }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(right->moves, (std::vector<std::string> { "entered with one.txt" }));
	ASSERT_EQ(right->drops.size(), 1u);
	entry_ref ref;
	ASSERT_EQ(right->drops[0].FindRef("refs", &ref), B_OK);
	EXPECT_STREQ(BPath(&ref).Path(), one.c_str());

	// The pointer afterwards is a plain pointer again: no drag message.
	right->moves.clear();
	ASSERT_TRUE(vn_test::MouseMove(window, "right", BPoint(40, 40)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(right->moves, (std::vector<std::string> { "inside" }));
	EXPECT_FALSE(vn_test::HoverFiles(window, "no such view", BPoint(0, 0), { one }));
}
