/*
 * Lays out a bold label and colon in the left labelWidth pixels of a view, leaving the rest to a
 * derived class's control. Either text may be null, and then its view is not created.
 */
#include "LibLabelControl.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <StringView.h>

#include "GColor.h"

namespace {

const float kLabelFontSize = 12;

BStringView*
MakeLabel(BRect frame, const char* name, const char* text)
{
	BStringView* view
	    = new BStringView(frame, name, text, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	BFont font(be_bold_font);
	font.SetSize(kLabelFontSize);
	view->SetFont(&font);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	return view;
}

} // namespace

LibLabelControl::LibLabelControl(BRect frame, const float& labelWidth, const char* name,
    const char* label, const float& bottomInset, const char* colonText, uint32 resizingMode)
    : BView(frame, name, resizingMode, B_WILL_DRAW)
    , fLabel(nullptr)
    , fColon(nullptr)
    , fLabelWidth(labelWidth)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	float bottom = frame.Height() - bottomInset;
	if (label != nullptr) {
		// With labelWidth 80 and a colon, the label ends at 68 and the colon spans 69 to 78;
		// without a colon the label runs on to 78.
		float margin = colonText != nullptr ? 12 : 2;
		fLabel = MakeLabel(BRect(0, 0, labelWidth - margin, bottom), "label", label);
		AddChild(fLabel);
	}
	if (colonText != nullptr) {
		fColon = MakeLabel(BRect(labelWidth - 11, 0, labelWidth - 2, bottom), "colon", colonText);
		AddChild(fColon);
	}
}

LibLabelControl::~LibLabelControl() { }

const char*
LibLabelControl::LabelText() const
{
	return fLabel != nullptr ? fLabel->Text() : "";
}

void
LibLabelControl::SetEnabled(bool enabled)
{
	rgb_color color = lib_nearest_system_color(enabled ? black_color : dark_grey_color);
	// Label and colon are created independently, so each pointer is tested on its own.
	for (BStringView* view : { fLabel, fColon }) {
		if (view == nullptr)
			continue;
		view->SetHighColor(color);
		view->Invalidate();
	}
}
