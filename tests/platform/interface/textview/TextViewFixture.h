#pragma once

// A window with one multi-line text view named "text", shown offscreen and
// focused, plus helpers that read the view with its window locked.

#include <string>

#include <TextView.h>

#include "GuiFixture.h"

class TextViewTest : public GuiTest {
protected:
	void
	SetUp() override
	{
		GuiTest::SetUp();
		fWindow = new RecordingWindow(BRect(100, 100, 499, 399), "Text");
		fWindow->AddChild(MakeView());
		fText = static_cast<BTextView*>(fWindow->FindView("text"));
		ShowAndWait(fWindow);
		Locked([&] { fText->MakeFocus(true); });
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	/// The view under test (a subclass may make another kind).
	virtual BTextView*
	MakeView()
	{
		return new BTextView(BRect(10, 10, 309, 209), "text", BRect(3, 3, 296, 196), B_FOLLOW_ALL,
		    B_WILL_DRAW | B_NAVIGABLE);
	}

	template <typename F>
	void
	Locked(F f)
	{
		ASSERT_TRUE(fWindow->Lock());
		f();
		fWindow->Unlock();
	}

	std::string
	Text()
	{
		std::string text;
		Locked([&] { text = fText->Text(); });
		return text;
	}

	std::string
	Selection()
	{
		int32 start = 0;
		int32 end = 0;
		Locked([&] { fText->GetSelection(&start, &end); });
		return std::to_string(start) + "-" + std::to_string(end);
	}

	void
	SetText(const char* text)
	{
		Locked([&] { fText->SetText(text); });
	}

	void
	Type(const char* text)
	{
		ASSERT_TRUE(vn_test::TypeText(fWindow, text));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	void
	Key(vn_test::SpecialKey key, uint32 mods = 0)
	{
		ASSERT_TRUE(vn_test::TypeKey(fWindow, key, mods));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	void
	Shortcut(char key, uint32 mods = 0)
	{
		ASSERT_TRUE(vn_test::PressShortcut(fWindow, key, mods));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	/// The middle of the character at offset, in the view's coordinates.
	BPoint
	CharPoint(int32 offset)
	{
		BPoint p;
		Locked([&] {
			float height;
			BPoint left = fText->PointAt(offset, &height);
			int32 next = offset + 1;
			while (next < fText->TextLength() && (fText->ByteAt(next) & 0xc0) == 0x80)
				next++;
			BPoint right = fText->PointAt(next);
			p = BPoint((left.x + right.x) / 2, left.y + height / 2);
		});
		return p;
	}

	RecordingWindow* fWindow = nullptr;
	BTextView* fText = nullptr;
};
