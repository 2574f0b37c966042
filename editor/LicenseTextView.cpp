#include "LicenseTextView.h"

#include <Window.h>

LicenseTextView::LicenseTextView(BRect frame, BRect textRect)
	:
	BTextView(frame, "license_text", textRect, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE),
	fEditCommand(0)
{
}

void
LicenseTextView::SetEditCommand(const uint32& command)
{
	fEditCommand = command;
}

void
LicenseTextView::PostChange()
{
	if (fEditCommand != 0 && Window() != nullptr)
		Window()->PostMessage(fEditCommand);
}

void
LicenseTextView::KeyDown(const char* bytes, int32 numBytes)
{
	PostChange();
	BTextView::KeyDown(bytes, numBytes);
}

void
LicenseTextView::Cut(BClipboard* clipboard)
{
	PostChange();
	BTextView::Cut(clipboard);
}

void
LicenseTextView::Paste(BClipboard* clipboard)
{
	PostChange();
	BTextView::Paste(clipboard);
}
