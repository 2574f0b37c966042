/*
 * Compares the unit before and after the base class handles a click, and posts the amount's edit
 * command to the window only if the unit changed.
 */
#include "DiskSpaceFrame.h"

#include <Window.h>

#include "LibEditNumUnits.h"

DiskSpaceFrame::DiskSpaceFrame(LibEditNumUnits* entry, const char* name, const float& unitsWidth)
	:
	LibEditFrameUnits(entry, name, nullptr, 0, unitsWidth, B_FANCY_BORDER),
	fAmount(entry)
{
}

void
DiskSpaceFrame::MouseDown(BPoint where)
{
	const LibEditUnits* before = fAmount->CurrentUnits();
	LibEditFrameUnits::MouseDown(where);
	if (fAmount->CurrentUnits() != before && fAmount->EditCommand() != 0 && Window() != nullptr)
		Window()->PostMessage(fAmount->EditCommand());
}
