/*
 * Declares a labelled menu whose items can be addressed by position or by label. Items handed in
 * belong to the menu, while removed ones pass to the caller.
 */
#pragma once

// LibMenuButton: a labelled control whose control is a LibMenuField (the
// child "menu"); every menu operation of the field is offered here too.

#include <FindDirectory.h>

#include "LibLabelControl.h"
#include "LibString.h"

class BMenuItem;
class BMessage;
class LibMenuField;

class LibMenuButton : public LibLabelControl {
public:
	// A fontSize of 0 keeps the default menu font. With radioMode the menu marks one item at a
	// time and shows its label.
	LibMenuButton(BPoint where, const char* name, const char* label, const float& labelWidth,
	    const float& menuWidth, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    const int& fontSize = 0, const bool& radioMode = true);
	virtual ~LibMenuButton();

	/// Focus goes to the menu field.
	void MakeFocus(bool focused = true) override;
	void SetEnabled(bool enabled) override;

	// Gives access to calls not forwarded here, such as ToggleMarked; the field stays owned by
	// this view.
	LibMenuField*
	MenuField() const
	{
		return fMenu;
	}

	// A negative index, or one past the end, appends.
	void AddItem(const char* label, BMessage* message = nullptr, const long& index = -1);
	void AddItem(const LibString& label, BMessage* message = nullptr, const long& index = -1);
	bool ReplaceItem(const char* label, const char* newLabel);
	void AddSeparatorItem();
	// With command 0 the folder items carry no message.
	void AddStdFolders(const bool& systemFolders, const uint32& command = 0);
	void Clear();
	int32 CountItems() const;
	int32 CurrentSelection() const;
	bool InMenu(const char* label) const;
	bool IsItemEnabled(const long& index) const;
	bool IsItemEnabled(const char* label) const;
	BMenuItem* RemoveItem(const long& index);
	BMenuItem* RemoveItem(const char* label);
	void SetEnableItem(const long& index, const bool& enabled);
	void SetEnableItem(const char* label, const bool& enabled);
	void SetItem(const long& index);
	void SetText(const char* label);
	void SetText(const LibString& label);
	void SetTo(const BMessage& message, const char* field, const uint32& command = 0);
	const char* Text() const;

private:
	// Added as a child, so it is deleted along with this view.
	LibMenuField* fMenu;
};
