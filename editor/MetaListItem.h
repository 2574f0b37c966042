#pragma once

// MetaListItem: an attribute row under a file row of the install list. It
// holds one install attribute of the file (its destination, what to do when
// the destination exists, ...) as a key, a label and a text value, and draws
// them in fixed columns. While an editor lies over it the value is not drawn.

#include <ListItem.h>

#include "LibString.h"

class MetaListItem : public BListItem {
public:
	/// Row height of an attribute row.
	static constexpr float kRowHeight = 20;
	/// Left edge of the value column, where the in-place editors open.
	static constexpr float kValueLeft = 278;
	/// Longest value drawn whole.
	static constexpr int32 kShownValueLength = 22;

	MetaListItem(const char* key, const char* label, const char* value);
	~MetaListItem() override;

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	/// Keeps the height the list gave the row.
	void Update(BView* owner, const BFont* font) override;

	void SetValue(const char* value);
	void SetBeingEdited(const bool& edited);

	const LibString&
	Key() const
	{
		return fKey;
	}
	const LibString&
	Label() const
	{
		return fLabel;
	}
	const LibString&
	Value() const
	{
		return fValue;
	}
	bool
	BeingEdited() const
	{
		return fBeingEdited;
	}
	/// Where the row's texts stand in frame: their line centred in the row
	/// in owner's font.
	static float Baseline(BView* owner, BRect frame);
	/// The value as the row draws it (longer values are cut with "...").
	LibString ShownValue() const;

private:
	LibString fKey;
	LibString fLabel;
	LibString fValue;
	bool fBeingEdited;
};
