#pragma once

// LibMenuField: a menu field without a label whose pop-up menu is used by
// item index or label: filled from a string field of a message or with the
// standard folders; items are marked, enabled, relabelled and removed by
// name; the arrow keys, Home and End step the marked choice (skipping
// separators) and send the new item's message as a click would.

#include <FindDirectory.h>
#include <MenuField.h>

class BMenuItem;
class BMessage;
class BPopUpMenu;

class LibMenuField : public BMenuField {
public:
	LibMenuField(BRect frame, const char* name, const int& fontSize = 0,
	    const bool& radioMode = true);
	virtual ~LibMenuField();

	void KeyDown(const char* bytes, int32 numBytes) override;

	/// Inserts an item (which owns message, NULL allowed) at index, or appends with -1.
	void Add(const char* label, BMessage* message = nullptr, const long& index = -1);
	void AddSeparatorItem();
	/// Appends the standard folder's shown name (with a message of command when not 0).
	void AddStdFolder(const directory_which& which, const uint32& command = 0);
	/// Appends the standard folders (the system ones only with systemFolders).
	void AddStdFolders(const bool& systemFolders, const uint32& command = 0);
	/// Removes and deletes every item.
	void Clear();
	/// Takes the item out without deleting it (the caller owns it); NULL when missing.
	BMenuItem* RemoveItem(const long& index);
	BMenuItem* RemoveItem(const char* label);
	/// Relabels the item with that label; false when there is none.
	bool Replace(const char* label, const char* newLabel);

	int32 CountItems() const;
	BMenuItem* ItemAt(const long& index) const;
	bool InMenu(const char* label) const;
	bool IsItemEnabled(const long& index) const;
	bool IsItemEnabled(const char* label) const;
	void SetEnableItem(const long& index, const bool& enabled);
	void SetEnableItem(const char* label, const bool& enabled);
	bool IsMarked(const char* label) const;
	void SetMarked(const char* label, const bool& marked);
	void ToggleMarked(const char* label);

	/// Marks the item (no message is sent); a bad index changes nothing.
	void SetItem(const long& index);
	/// Marks the item with that label (no message); an unknown label changes nothing.
	virtual void SetText(const char* label);
	/// The marked item's index, or -1.
	int32 CurrentSelection() const;
	/// The marked item's label, or "".
	const char* Text() const;

	/// Refills the menu from the strings of field (items with messages of
	/// command when not 0), keeping the previous choice when it is still
	/// there; a message without the string field changes nothing.
	void SetTo(const BMessage& message, const char* field, const uint32& command = 0);

	BPopUpMenu*
	PopUp() const
	{
		return fPopUp;
	}

private:
	void _MarkFirstInRadioMode(BMenuItem* item);

	BPopUpMenu* fPopUp;
};
