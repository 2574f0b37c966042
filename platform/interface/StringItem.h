#pragma once

// BStringItem: a list row showing one line of text at the list's inset,
// highlighted when selected and greyed when disabled.

#include <string>

#include <ListItem.h>

class BStringItem : public BListItem {
public:
	BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
	virtual ~BStringItem();

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	/// The width of the text and the height of one line of font (plus a pixel above and below).
	void Update(BView* owner, const BFont* font) override;

	virtual void SetText(const char* text);
	const char*
	Text() const
	{
		return fText.c_str();
	}

	/// The text's left inset within the row's frame.
	static constexpr float kTextInset = 4.0f;

private:
	std::string fText;
	float fBaselineOffset;
};
