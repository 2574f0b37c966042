#pragma once

// BListItem: one row of a BListView or BOutlineListView. The row draws
// itself (DrawItem) into the list that owns it and learns its height from
// the list's font (Update). It carries its selection and enabled state, and
// for outline lists its level and whether its subitems are shown. A row
// belongs to at most one list at a time; the list keeps positional hints in
// it so that finding a row's index stays cheap in long lists.

#include <Rect.h>
#include <SupportDefs.h>

class BFont;
class BListView;
class BOutlineListView;
class BView;

class BListItem {
public:
	BListItem(uint32 outlineLevel = 0, bool expanded = true);
	virtual ~BListItem();

	float
	Height() const
	{
		return fHeight;
	}
	float
	Width() const
	{
		return fWidth;
	}
	bool
	IsSelected() const
	{
		return fSelected;
	}
	/// Marks the row selected; the owning list's Select() also redraws and notifies.
	void Select();
	void Deselect();

	virtual void SetEnabled(bool enabled);
	bool
	IsEnabled() const
	{
		return fEnabled;
	}

	/// Sets the row's height; a list that shows the row moves the rows below.
	void SetHeight(float height);
	void SetWidth(float width);

	/// Draws the row into owner within frame; complete asks for the
	/// background to be drawn too (the list has not erased it).
	virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
	/// Takes the width of the owner and a height from font (one line).
	virtual void Update(BView* owner, const BFont* font);

	bool
	IsExpanded() const
	{
		return fExpanded;
	}
	/// Sets the flag only; BOutlineListView::Expand/Collapse also show or hide the subitems.
	void SetExpanded(bool expanded);
	uint32
	OutlineLevel() const
	{
		return fLevel;
	}
	void SetOutlineLevel(uint32 level);
	/// Whether the next row of the owning outline list lies deeper (a latch is drawn).
	bool HasSubitems() const;
	/// Whether the owning list shows the row (false in no list, or under a collapsed row).
	bool IsItemVisible() const;

private:
	friend class BListView;
	friend class BOutlineListView;

	BListItem(const BListItem&) = delete;
	BListItem& operator=(const BListItem&) = delete;

	float fWidth;
	float fHeight;
	uint32 fLevel;
	bool fSelected;
	bool fEnabled;
	bool fExpanded;

	// Kept by the owning list.
	BListView* fOwner;
	int32 fIndexHint;
	int32 fFullIndexHint;
};
