#pragma once

// WebLinkStringView: a text that opens an address when clicked, drawn in
// blue. Pressing it turns it red; releasing inside opens the address
// (WebLinkTo) and turns it magenta; leaving the view before the release
// cancels, even when the pointer comes back.

#include <StringView.h>

#include "LibString.h"

class WebLinkStringView : public BStringView {
public:
	WebLinkStringView(BRect frame, const char* name, const char* text, const char* address,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	virtual ~WebLinkStringView();

	void MouseDown(BPoint where) override;

	const char*
	Address() const
	{
		return fAddress;
	}
	void SetAddress(const char* address);

	/// The colours: normal, pressed, opened.
	static const rgb_color kLinkColor;
	static const rgb_color kPressedColor;
	static const rgb_color kVisitedColor;
	/// Microseconds between two looks at the pointer while it is pressed.
	static const bigtime_t kPollInterval = 20000;

private:
	void _Show(const rgb_color& color);

	LibString fAddress;
};
