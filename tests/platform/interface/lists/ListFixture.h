#pragma once

// Lists in a real window: rows of a fixed height (15, so each row takes 16
// pixels) that record the frames they are drawn in.

#include "../core/GuiFixture.h"

#include <string>
#include <vector>

#include <ListView.h>
#include <OutlineListView.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>

const float kRowHeight = 15;
const float kRowStep = kRowHeight + 1;
const uint32 kSelectionWhat = 'lsel';
const uint32 kInvocationWhat = 'linv';

class RecordingItem : public BStringItem {
public:
	RecordingItem(const char* text, uint32 level = 0, bool expanded = true) :
	    BStringItem(text, level, expanded)
	{
	}
	void
	Update(BView* owner, const BFont* font) override
	{
		BStringItem::Update(owner, font);
		SetHeight(kRowHeight);
	}
	void
	DrawItem(BView* owner, BRect frame, bool complete) override
	{
		frames.push_back(frame);
		sDraws++;
		BStringItem::DrawItem(owner, frame, complete);
	}

	std::vector<BRect> frames;
	static int sDraws;
};

/// A list that records its hooks.
template <class Base> class HookList : public Base {
public:
	HookList(BRect frame, const char* name, list_view_type type) :
	    Base(frame, name, type, B_FOLLOW_ALL)
	{
	}
	void
	SelectionChanged() override
	{
		selectionChanges++;
	}
	bool
	InitiateDrag(BPoint point, int32 index, bool wasSelected) override
	{
		drags.push_back({ point, index, wasSelected });
		return startDrag;
	}

	struct Drag {
		BPoint point;
		int32 index;
		bool wasSelected;
	};
	int selectionChanges = 0;
	bool startDrag = true;
	std::vector<Drag> drags;
};

using TestList = HookList<BListView>;
using TestOutline = HookList<BOutlineListView>;

/// Appends text to s, after separator unless s is empty.
inline void
Append(std::string& s, const char* separator, const std::string& text)
{
	if (!s.empty())
		s.append(separator);
	s.append(text);
}

/// prefix, number and suffix as one string.
inline std::string
Name(const char* prefix, int number, const char* suffix = "")
{
	std::string s(prefix);
	s.append(std::to_string(number));
	s.append(suffix);
	return s;
}

class ListTest : public GuiTest {
protected:
	void
	SetUp() override
	{
		GuiTest::SetUp();
		RecordingItem::sDraws = 0;
		fWindow = new RecordingWindow(BRect(50, 50, 349, 249), "Lists");
	}

	void
	TearDown() override
	{
		// Lists do not own their rows: the rows of the windows' lists go
		// once the windows have.
		for (BWindow* window : vn_test::Windows()) {
			if (!window->Lock())
				continue;
			for (int32 i = 0; BView* child = window->ChildAt(i); i++)
				TakeRows(child, fRows);
			window->Unlock();
		}
		GuiTest::TearDown();
		for (BListItem* row : fRows)
			delete row;
		fRows.clear();
	}

	/// Rows the test took out of their lists, deleted at the end.
	std::vector<BListItem*> fRows;

	static void
	TakeRows(BView* view, std::vector<BListItem*>& rows)
	{
		if (BOutlineListView* outline = dynamic_cast<BOutlineListView*>(view)) {
			for (int32 i = 0; i < outline->FullListCountItems(); i++)
				rows.push_back(outline->FullListItemAt(i));
			outline->MakeEmpty();
		} else if (BListView* list = dynamic_cast<BListView*>(view)) {
			for (int32 i = 0; i < list->CountItems(); i++)
				rows.push_back(list->ItemAt(i));
			list->MakeEmpty();
		}
		for (int32 i = 0; BView* child = view->ChildAt(i); i++)
			TakeRows(child, rows);
	}

	/// A list of count rows "Row i" filling the window's left 200 x 200.
	template <class List>
	List*
	MakeList(int count, list_view_type type = B_SINGLE_SELECTION_LIST)
	{
		List* list = new List(BRect(0, 0, 199, 199), "list", type);
		for (int i = 0; i < count; i++)
			list->AddItem(new RecordingItem(Name("Row ", i).c_str()));
		list->SetSelectionMessage(new BMessage(kSelectionWhat));
		list->SetInvocationMessage(new BMessage(kInvocationWhat));
		return list;
	}

	/// The middle of shown row index.
	static BPoint
	RowPoint(int index)
	{
		return BPoint(40, index * kRowStep + 7);
	}

	/// The "index" fields of the messages with that what the window got, one string per message.
	std::vector<std::string>
	Indexes(uint32 what) const
	{
		std::vector<std::string> result;
		for (const BMessage& m : fWindow->received) {
			if (m.what != what)
				continue;
			std::string s;
			int32 index;
			for (int32 i = 0; m.FindInt32("index", i, &index) == B_OK; i++)
				Append(s, ",", std::to_string(index));
			result.push_back(s);
		}
		return result;
	}

	static std::string
	Selection(const BListView* list)
	{
		std::string s;
		for (int32 i = 0; list->CurrentSelection(i) >= 0; i++)
			Append(s, ",", std::to_string(list->CurrentSelection(i)));
		return s;
	}

	bool
	Click(BPoint point, uint32 modifiers = 0, int32 clicks = 1)
	{
		return vn_test::Click(fWindow, "list", point, clicks, modifiers) && vn_test::WaitForIdle();
	}
	bool
	Key(vn_test::SpecialKey key, uint32 modifiers = 0)
	{
		return vn_test::TypeKey(fWindow, key, modifiers, "list") && vn_test::WaitForIdle();
	}

	RecordingWindow* fWindow = nullptr;
};
