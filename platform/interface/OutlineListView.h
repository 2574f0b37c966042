#pragma once

// BOutlineListView: a BListView whose rows form an outline. The full list
// holds every row in outline order, each with its level; a row's subitems
// are the deeper rows that follow it. The shown list (the BListView's
// indexes) leaves out the subitems of collapsed rows, which stay in the full
// list. Rows with subitems draw a latch (a triangle) at their level; a click
// on it, or Left/Right on the keyboard, collapses and expands.
//
// Expanding or collapsing near the end of a long list edits the shown list
// in place; elsewhere it marks the shown list stale and rebuilds it in one
// pass before the next use, so expanding every row costs linear time.

#include <ListView.h>

class BOutlineListView : public BListView {
public:
	BOutlineListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	/// Does not delete the rows, nor touch them.
	virtual ~BOutlineListView();

	void MouseDown(BPoint where) override;
	/// Right expands the selected row, Left collapses it (or selects its superitem).
	void KeyDown(const char* bytes, int32 numBytes) override;

	// Rows (indexes here count the full list).
	/// Adds item one level below superitem, directly after it (its first subitem).
	virtual bool AddUnder(BListItem* item, BListItem* superitem);
	/// Adds at the end of the full list, at the item's own level.
	bool AddItem(BListItem* item) override;
	bool AddItem(BListItem* item, int32 fullListIndex) override;
	/// Removes the row with all its subitems (none of them is deleted).
	bool RemoveItem(BListItem* item) override;
	BListItem* RemoveItem(int32 fullListIndex) override;
	bool RemoveItems(int32 fullListIndex, int32 count) override;
	void MakeEmpty() override;

	BListItem* FullListItemAt(int32 fullListIndex) const;
	int32 FullListIndexOf(const BListItem* item) const;
	/// The full-list index of the shown row at point, or -1.
	int32 FullListIndexOf(BPoint point) const;
	BListItem* FullListFirstItem() const;
	BListItem* FullListLastItem() const;
	bool FullListHasItem(const BListItem* item) const;
	int32 FullListCountItems() const;
	/// The full-list index of the n-th selected row, or -1.
	int32 FullListCurrentSelection(int32 index = 0) const;
	bool FullListIsEmpty() const;
	void FullListDoForEach(bool (*func)(BListItem* item));
	void FullListDoForEach(bool (*func)(BListItem* item, void* data), void* data);
	/// Sorts the rows of every level among their siblings (subitems move with their row).
	void FullListSortItems(int (*compare)(const BListItem* a, const BListItem* b));
	/// Sorts the subitems of superitem (NULL: the top level), deeper levels too unless
	/// oneLevelOnly.
	void SortItemsUnder(BListItem* superitem, bool oneLevelOnly,
	    int (*compare)(const BListItem* a, const BListItem* b));

	/// The nearest row above item with a lower level, or NULL.
	BListItem* Superitem(const BListItem* item);
	void Expand(BListItem* item);
	void Collapse(BListItem* item);
	bool IsExpanded(int32 fullListIndex);

	/// The number of rows under superitem (NULL: the top level), or of its direct subitems.
	int32 CountItemsUnder(BListItem* superitem, bool oneLevelOnly) const;
	BListItem* ItemUnderAt(BListItem* superitem, bool oneLevelOnly, int32 index) const;
	/// Calls func for the rows under superitem until it returns true; returns that row or NULL.
	BListItem* EachItemUnder(BListItem* superitem, bool oneLevelOnly,
	    BListItem* (*func)(BListItem* item, void* data), void* data);

	/// Width of one outline level (the latch's square).
	static constexpr float kLevelIndent = 12.0f;

protected:
	/// The square a row's latch takes at level within itemRect.
	virtual BRect LatchRect(BRect itemRect, int32 level) const;
	virtual void DrawLatch(BRect latchRect, int32 level, bool collapsed, bool highlighted);
	/// Draws the latch and passes the row the part of itemRect right of it.
	void DrawItem(BListItem* item, BRect itemRect, bool complete = false) override;

	void vn_RebuildRows() override;
	bool vn_ItemHasSubitems(const BListItem* item) const override;
	void vn_UpdateAllItems() override;
	bool vn_Owns(const BListItem* item) const override;
	bool
	vn_AllowsShownEdits() const override
	{
		return false;
	}

private:
	bool _Insert(BListItem* item, int32 fullIndex);
	/// One past the last subitem of the row at fullIndex.
	int32 _SubtreeEnd(int32 fullIndex) const;
	/// Whether every superitem of the row at fullIndex is expanded.
	bool _AncestorsExpanded(int32 fullIndex) const;
	void _CollectShown(int32 from, int32 to, std::vector<BListItem*>& rows) const;
	void _SortRange(
	    int32 from, int32 to, bool recursive, int (*compare)(const BListItem*, const BListItem*));
	void _RenumberFrom(int32 fullIndex) const;

	std::vector<BListItem*> fFullList;
	mutable int32 fFullIndexValid;
};
