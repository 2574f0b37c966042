/*
 * Wraps a pop-up menu so that items can be added, found, marked and removed by index or label,
 * with bad indices and null labels doing nothing. The mark in the pop-up is the selection: Text,
 * CurrentSelection and KeyDown read it, and no separate copy is kept. Setting the mark from code
 * sends no message, whereas moving it with the keyboard does.
 */
#include "LibMenuField.h"

#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Messenger.h>
#include <PopUpMenu.h>
#include <SeparatorItem.h>
#include <Window.h>

#include "LibStdDirs.h"
#include "LibString.h"

namespace {

const directory_which kFirstFolders[] = {
	B_DESKTOP_DIRECTORY,
	B_TRASH_DIRECTORY,
	B_APPS_DIRECTORY,
	B_PREFERENCES_DIRECTORY,
	B_UTILITIES_DIRECTORY,
};

bool
IsSeparator(BMenuItem* item)
{
	return dynamic_cast<BSeparatorItem*>(item) != nullptr;
}

} // namespace

LibMenuField::LibMenuField(
    BRect frame, const char* name, const int& fontSize, const bool& radioMode)
    : BMenuField(frame, name, nullptr, new BPopUpMenu("", radioMode, radioMode, B_ITEMS_IN_COLUMN),
          B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE)
{
	// The cast holds because the initializer above passed in a BPopUpMenu; the menu field owns it.
	fPopUp = static_cast<BPopUpMenu*>(Menu());
	// The field has no label of its own, so no room is set aside for one.
	SetDivider(0);
	if (fontSize != 0) {
		BFont font(be_plain_font);
		font.SetSize(float(fontSize));
		fPopUp->SetFont(&font);
		if (MenuBar() != nullptr)
			MenuBar()->SetFont(&font);
	}
}

LibMenuField::~LibMenuField() { }

void
LibMenuField::_MarkFirstInRadioMode(BMenuItem* item)
{
	// A count of 1 means the item just added is the first. Marking it gives a radio menu a
	// selection from the start, which KeyDown needs in order to step.
	if (fPopUp->IsRadioMode() && fPopUp->CountItems() == 1 && item != nullptr)
		item->SetMarked(true);
}

void
LibMenuField::Add(const char* label, BMessage* message, const long& index)
{
	BMenuItem* item = new BMenuItem(label != nullptr ? label : "", message);
	// An index equal to the count is still a valid insert position: with 3 items, 3 inserts at the
	// end, while 4 falls back to appending.
	if (index < 0 || index > fPopUp->CountItems())
		fPopUp->AddItem(item);
	else
		fPopUp->AddItem(item, int32(index));
	_MarkFirstInRadioMode(item);
}

void
LibMenuField::AddSeparatorItem()
{
	fPopUp->AddSeparatorItem();
}

void
LibMenuField::AddStdFolder(const directory_which& which, const uint32& command)
{
	LibString name;
	// A folder without a name is skipped, so the loops in AddStdFolders can run over whole ranges
	// of constants.
	if (!LibGetStdDirName(which, name))
		return;
	Add(name, command != 0 ? new BMessage(command) : nullptr, -1);
}

void
LibMenuField::AddStdFolders(const bool& systemFolders, const uint32& command)
{
	// The groups are divided by separators, with none after the last one, the user folders.
	for (directory_which which : kFirstFolders)
		AddStdFolder(which, command);
	AddSeparatorItem();
	if (systemFolders) {
		for (int which = B_BEOS_DIRECTORY; which <= B_BEOS_SOUNDS_DIRECTORY; which++)
			AddStdFolder(directory_which(which), command);
		AddSeparatorItem();
	}
	for (int which = B_COMMON_DIRECTORY; which <= B_COMMON_SOUNDS_DIRECTORY; which++)
		AddStdFolder(directory_which(which), command);
	AddSeparatorItem();
	for (int which = B_USER_DIRECTORY; which <= B_USER_SOUNDS_DIRECTORY; which++)
		AddStdFolder(directory_which(which), command);
}

void
LibMenuField::Clear()
{
	// The last argument deletes the items, so item pointers and label texts obtained earlier
	// become invalid.
	fPopUp->RemoveItems(0, fPopUp->CountItems(), true);
}

BMenuItem*
LibMenuField::RemoveItem(const long& index)
{
	// The range is checked on the long value, before the cast could cut it down to a valid-looking
	// int32.
	if (index < 0 || index >= fPopUp->CountItems())
		return nullptr;
	return fPopUp->RemoveItem(int32(index));
}

BMenuItem*
LibMenuField::RemoveItem(const char* label)
{
	BMenuItem* item = label != nullptr ? fPopUp->FindItem(label) : nullptr;
	if (item != nullptr)
		fPopUp->RemoveItem(item);
	return item;
}

bool
LibMenuField::Replace(const char* label, const char* newLabel)
{
	BMenuItem* item = label != nullptr ? fPopUp->FindItem(label) : nullptr;
	if (item == nullptr || newLabel == nullptr)
		return false;
	// Position, mark and message stay as they were. The redraw is needed because the field may be
	// showing the old label.
	item->SetLabel(newLabel);
	Invalidate();
	return true;
}

int32
LibMenuField::CountItems() const
{
	return fPopUp->CountItems();
}

BMenuItem*
LibMenuField::ItemAt(const long& index) const
{
	// Null for a bad index is what the index-based methods here test for.
	if (index < 0 || index >= fPopUp->CountItems())
		return nullptr;
	return fPopUp->ItemAt(int32(index));
}

bool
LibMenuField::InMenu(const char* label) const
{
	return label != nullptr && fPopUp->FindItem(label) != nullptr;
}

bool
LibMenuField::IsItemEnabled(const long& index) const
{
	BMenuItem* item = ItemAt(index);
	return item != nullptr && item->IsEnabled();
}

bool
LibMenuField::IsItemEnabled(const char* label) const
{
	BMenuItem* item = label != nullptr ? fPopUp->FindItem(label) : nullptr;
	return item != nullptr && item->IsEnabled();
}

void
LibMenuField::SetEnableItem(const long& index, const bool& enabled)
{
	if (BMenuItem* item = ItemAt(index))
		item->SetEnabled(enabled);
}

void
LibMenuField::SetEnableItem(const char* label, const bool& enabled)
{
	if (BMenuItem* item = label != nullptr ? fPopUp->FindItem(label) : nullptr)
		item->SetEnabled(enabled);
}

bool
LibMenuField::IsMarked(const char* label) const
{
	BMenuItem* item = label != nullptr ? fPopUp->FindItem(label) : nullptr;
	return item != nullptr && item->IsMarked();
}

void
LibMenuField::SetMarked(const char* label, const bool& marked)
{
	if (BMenuItem* item = label != nullptr ? fPopUp->FindItem(label) : nullptr)
		item->SetMarked(marked);
}

void
LibMenuField::ToggleMarked(const char* label)
{
	if (BMenuItem* item = label != nullptr ? fPopUp->FindItem(label) : nullptr)
		item->SetMarked(!item->IsMarked());
}

void
LibMenuField::SetItem(const long& index)
{
	// In radio mode, marking this item unmarks the previous one; a bad index leaves the selection
	// as it is.
	if (BMenuItem* item = ItemAt(index))
		item->SetMarked(true);
}

void
LibMenuField::SetText(const char* label)
{
	if (BMenuItem* item = label != nullptr ? fPopUp->FindItem(label) : nullptr)
		item->SetMarked(true);
}

int32
LibMenuField::CurrentSelection() const
{
	return fPopUp->FindMarkedIndex();
}

const char*
LibMenuField::Text() const
{
	BMenuItem* item = fPopUp->FindMarked();
	return item != nullptr ? item->Label() : "";
}

void
LibMenuField::SetTo(const BMessage& message, const char* field, const uint32& command)
{
	const char* text = nullptr;
	if (field == nullptr || message.FindString(field, 0, &text) != B_OK)
		return;
	// Taken before Clear deletes the item that holds the text.
	LibString previous(Text());
	Clear();
	for (int32 i = 0; message.FindString(field, i, &text) == B_OK; i++)
		Add(text, command != 0 ? new BMessage(command) : nullptr, -1);
	// If B was marked and the new items are C and B, Add marks C in radio mode and this call moves
	// the mark to B. If B is gone, C stays marked.
	SetText(previous);
}

void
LibMenuField::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes <= 0) {
		BMenuField::KeyDown(bytes, numBytes);
		return;
	}
	int32 step;
	// The step is also the direction for passing over separators, so End searches upward from the
	// last item and Home downward from the first.
	switch (bytes[0]) {
		case B_UP_ARROW:
		case B_END:
			step = -1;
			break;
		case B_DOWN_ARROW:
		case B_HOME:
			step = 1;
			break;
		default:
			BMenuField::KeyDown(bytes, numBytes);
			return;
	}
	int32 count = fPopUp->CountItems();
	int32 marked = fPopUp->FindMarkedIndex();
	// Without a marked item there is no starting point, so even Home and End do nothing.
	if (marked < 0 || count == 0)
		return;
	int32 index = bytes[0] == B_HOME ? 0 : bytes[0] == B_END ? count - 1 : marked + step;
	// The ends are joined: with 5 items, Down from 4 gives 5 and wraps to 0, and Up from 0 gives
	// -1 and wraps to 4.
	auto wrap = [count](int32 i) { return i < 0 ? count - 1 : (i >= count ? 0 : i); };
	index = wrap(index);
	// A menu of separators only has nothing to step to.
	for (int32 tries = 0; IsSeparator(fPopUp->ItemAt(index)); tries++) {
		if (tries >= count)
			return;
		// With items A, separator, B and A marked, Down reaches index 1 first and moves on to 2.
		index = wrap(index + step);
	}
	BMenuItem* item = fPopUp->ItemAt(index);
	item->SetMarked(true);
	// SetMarked changes only the mark, so the item's message is sent here as if it had been
	// picked. An item without a valid target reports to the field's window.
	if (BMessage* message = item->Message()) {
		BMessenger target = item->Messenger();
		if (!target.IsValid() && Window() != nullptr)
			target = BMessenger(Window());
		target.SendMessage(message);
	}
}
