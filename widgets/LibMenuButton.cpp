/*
 * Places a menu field beside the inherited label and forwards the menu calls to it. The field is
 * created in the constructor and stays for the life of the view, so the forwarding methods use
 * fMenu without a null test. Range and null checks are left to the field.
 */
#include "LibMenuButton.h"

#include "LibMenuField.h"

namespace {

const float kButtonHeight = 25;

} // namespace

LibMenuButton::LibMenuButton(BPoint where, const char* name, const char* label,
    const float& labelWidth, const float& menuWidth, uint32 resizingMode, const int& fontSize,
    const bool& radioMode)
    : LibLabelControl(BRect(where.x, where.y, where.x + labelWidth + menuWidth,
                          where.y + kButtonHeight),
          labelWidth, name, label, 3, ":", resizingMode)
{
	// The field starts 3 pixels left of the label width and keeps its full width. With labelWidth
	// 80 and menuWidth 120 the view is 200 wide and the field runs from 77 to 197.
	fMenu = new LibMenuField(
	    BRect(labelWidth - 3, 0, labelWidth - 3 + menuWidth, Bounds().Height()), "menu",
	    fontSize, radioMode);
	AddChild(fMenu);
}

LibMenuButton::~LibMenuButton() { }

void
LibMenuButton::MakeFocus(bool focused)
{
	fMenu->MakeFocus(focused);
}

void
LibMenuButton::SetEnabled(bool enabled)
{
	// The base method recolours label and colon but knows nothing of the menu, so both calls are
	// needed.
	LibLabelControl::SetEnabled(enabled);
	fMenu->SetEnabled(enabled);
}

void
LibMenuButton::AddItem(const char* label, BMessage* message, const long& index)
{
	fMenu->Add(label, message, index);
}

void
LibMenuButton::AddItem(const LibString& label, BMessage* message, const long& index)
{
	fMenu->Add(label, message, index);
}

bool
LibMenuButton::ReplaceItem(const char* label, const char* newLabel)
{
	// False when no item has that label or newLabel is null.
	return fMenu->Replace(label, newLabel);
}

void
LibMenuButton::AddSeparatorItem()
{
	fMenu->AddSeparatorItem();
}

void
LibMenuButton::AddStdFolders(const bool& systemFolders, const uint32& command)
{
	fMenu->AddStdFolders(systemFolders, command);
}

void
LibMenuButton::Clear()
{
	fMenu->Clear();
}

int32
LibMenuButton::CountItems() const
{
	return fMenu->CountItems();
}

int32
LibMenuButton::CurrentSelection() const
{
	// Negative when no item is marked.
	return fMenu->CurrentSelection();
}

bool
LibMenuButton::InMenu(const char* label) const
{
	return fMenu->InMenu(label);
}

bool
LibMenuButton::IsItemEnabled(const long& index) const
{
	return fMenu->IsItemEnabled(index);
}

bool
LibMenuButton::IsItemEnabled(const char* label) const
{
	return fMenu->IsItemEnabled(label);
}

BMenuItem*
LibMenuButton::RemoveItem(const long& index)
{
	// The item is detached, not deleted, so the caller has to delete it or add it to another menu.
	return fMenu->RemoveItem(index);
}

BMenuItem*
LibMenuButton::RemoveItem(const char* label)
{
	return fMenu->RemoveItem(label);
}

void
LibMenuButton::SetEnableItem(const long& index, const bool& enabled)
{
	fMenu->SetEnableItem(index, enabled);
}

void
LibMenuButton::SetEnableItem(const char* label, const bool& enabled)
{
	fMenu->SetEnableItem(label, enabled);
}

void
LibMenuButton::SetItem(const long& index)
{
	fMenu->SetItem(index);
}

void
LibMenuButton::SetText(const char* label)
{
	fMenu->SetText(label);
}

void
LibMenuButton::SetText(const LibString& label)
{
	fMenu->SetText(label);
}

void
LibMenuButton::SetTo(const BMessage& message, const char* field, const uint32& command)
{
	// A message without the field leaves the present items in place.
	fMenu->SetTo(message, field, command);
}

const char*
LibMenuButton::Text() const
{
	// The text belongs to the marked item, so it must be copied before a call that clears or
	// relabels the menu.
	return fMenu->Text();
}
