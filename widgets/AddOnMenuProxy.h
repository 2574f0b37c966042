#pragma once

// AddOnMenuProxy: a small pop-up menu button drawn in an add-on area. A
// choice marks the item (radio mode) or toggles its mark, and reports
// "item" and "marked" in a message of the proxy's command: handed to the
// target view directly, or posted to the hosting view's window.

#include <SupportDefs.h>

#include "AddOnViewProxy.h"

class BMenuItem;
class BPopUpMenu;

class AddOnMenuProxy : public AddOnViewProxy {
public:
	AddOnMenuProxy(const char* name, BRect frame, const uint32& command, BView* target,
	    const bool& radioMode, const bool& showLabel, const float& fontSize = 0);
	virtual ~AddOnMenuProxy();

	/// Opens the menu under the button.
	void MouseDown(BView* view, BPoint where) override;
	void Draw(BView* view) override;
	/// The item at index was chosen in the menu opened from view: marks or
	/// toggles it and reports it.
	void ItemChosen(BView* view, const int32& index);

	/// An item without a message.
	void AddItem(const char* label, const bool& marked = false, const bool& enabled = true);
	/// Takes the item out without deleting it: the caller owns it (NULL when missing).
	BMenuItem* RemoveItem(const char* label);
	void SetMarked(const char* label, const bool& marked);
	void AddSeparatorItem();
	/// Removes and deletes every item.
	void MakeEmpty();
	/// The marked item's label, or "".
	const char* Text() const;
	BPopUpMenu*
	Menu() const
	{
		return fMenu;
	}

private:
	BPopUpMenu* fMenu;
	uint32 fCommand;
	BView* fTarget;
	bool fRadioMode;
	bool fShowLabel;
	bool fPressed;
};
