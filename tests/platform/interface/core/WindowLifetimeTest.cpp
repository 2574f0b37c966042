// A window closed by the display only when its flags allow it, and a window
// that quit stays unreachable for whoever kept its pointer or messenger.

#include <cstdlib>
#include <cstring>
#include <new>

#include <Messenger.h>

#include "GuiFixture.h"

namespace {

// A window whose memory is scribbled over and kept (not returned to the
// allocator) when it is deleted, so that any later touch of the object
// reads garbage instead of what happened to be left there.
class ScribbledWindow : public RecordingWindow {
public:
	ScribbledWindow(const char* title, uint32 flags = 0) :
	    RecordingWindow(BRect(10, 10, 109, 109), title, flags)
	{
	}

	static void*
	operator new(std::size_t size)
	{
		void* memory = std::malloc(size);
		if (memory == nullptr)
			throw std::bad_alloc();
		return memory;
	}
	static void
	operator delete(void* memory, std::size_t size)
	{
		std::memset(memory, 0xA5, size);
		Kept().push_back(memory);
	}
	static std::vector<void*>&
	Kept()
	{
		static std::vector<void*> sKept;
		return sKept;
	}
	static void
	FreeKept()
	{
		for (void* memory : Kept())
			std::free(memory);
		Kept().clear();
	}
};

} // namespace

TEST_F(GuiTest, TheDisplayClosesOnlyClosableWindows)
{
	RecordingWindow* dialog = new RecordingWindow(
	    BRect(0, 0, 99, 99), "Not Closable", B_NOT_CLOSABLE | B_NOT_MINIMIZABLE | B_NOT_ZOOMABLE);
	ShowAndWait(dialog);
	// The title bar's button or Alt+F4: the request is refused before
	// QuitRequested() is asked.
	ASSERT_TRUE(vn_test::CloseWindow(dialog));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(dialog->quitAsked, 0);
	EXPECT_EQ(vn_test::FindWindow("Not Closable"), dialog);

	// The program itself may still quit it.
	dialog->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(vn_test::FindWindow("Not Closable"), nullptr);
}

TEST_F(GuiTest, AWindowThatQuitIsUnreachableByPointerAndMessenger)
{
	enum Path { kDisplayClose, kPostedRequest, kQuitUnderLock };
	for (Path path : { kDisplayClose, kPostedRequest, kQuitUnderLock }) {
		SCOPED_TRACE(int(path));
		ScribbledWindow* window = new ScribbledWindow("Goes Away");
		ShowAndWait(window);
		BMessenger messenger(window);
		ASSERT_TRUE(messenger.IsValid());
		switch (path) {
			case kDisplayClose:
				ASSERT_TRUE(vn_test::CloseWindow(window));
				break;
			case kPostedRequest:
				ASSERT_EQ(window->PostMessage(B_QUIT_REQUESTED), B_OK);
				break;
			case kQuitUnderLock:
				ASSERT_TRUE(window->Lock());
				window->Quit();
				break;
		}
		ASSERT_TRUE(vn_test::WaitForIdle());
		ASSERT_EQ(vn_test::FindWindow("Goes Away"), nullptr);

		// Whoever kept the pointer finds it gone without touching it.
		EXPECT_FALSE(window->Lock());
		EXPECT_NE(window->LockWithTimeout(1000), B_OK);
		EXPECT_NE(window->PostMessage('ping'), B_OK);
		EXPECT_FALSE(messenger.IsValid());
		BMessage ping('ping');
		EXPECT_NE(messenger.SendMessage(&ping), B_OK);
	}
	ScribbledWindow::FreeKept();
}
