#pragma once

// A view that records what a drag brings it.

#include "GuiFixture.h"

#include <string>
#include <vector>

#include <Entry.h>
#include <Path.h>

/// Records each pointer move with its transit and the drag message's "refs".
class DropTargetView : public RecordingView {
public:
	DropTargetView(BRect frame, const char* name) :
	    RecordingView(frame, name)
	{
	}

	void
	MouseMoved(BPoint where, uint32 transit, const BMessage* drag) override
	{
		static const char* kTransits[] = { "entered", "inside", "exited", "outside" };
		std::string e = kTransits[transit];
		if (drag != nullptr) {
			e += " with";
			entry_ref ref;
			for (int32 i = 0; drag->FindRef("refs", i, &ref) == B_OK; i++)
				e += std::string(" ") + ref.name;
		}
		moves.push_back(e);
		RecordingView::MouseMoved(where, transit, drag);
	}

	std::vector<std::string> moves;
};
