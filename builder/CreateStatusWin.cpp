/*
 * Keeps one status bar in step with a running build. SetRange starts a run by setting the number
 * of steps, and each Update then moves the bar on by one. The bar's own value and maximum are the
 * sole record of progress, so SetRange has to come before the first Update.
 */
#include "CreateStatusWin.h"

#include <cstdio>
#include <string>

#include <Font.h>

#include <InterfaceDefs.h>
#include <Message.h>
#include <StatusBar.h>
#include <View.h>

#include "LibRect.h"

namespace {

const float kWidth = 250;
const float kHeight = 35;
const float kInset = 3;
// Free pixels between the step and the step count.
const float kTextGap = 8;

} // namespace

CreateStatusWin::CreateStatusWin() :
    LibWindow(BRect(0, 0, kWidth, kHeight), "CreateStatusWin", B_TITLED_WINDOW_LOOK,
        B_FLOATING_SUBSET_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE)
{
	SetTitle("Status");
	BView* view = new BView(Bounds(), "view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(view);

	BRect frame = view->Bounds();
	frame.InsetBy(kInset, 0);
	fBar = new BStatusBar(frame, "bar", kLabel, NULL);
	fBar->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	view->AddChild(fBar);
}

CreateStatusWin::~CreateStatusWin() { }

void
CreateStatusWin::SetRange(const int& steps)
{
	if (!Lock())
		return;
	// Reset puts the maximum back to the default of 100, so the real step count has to be set
	// after it.
	fBar->Reset(kLabel);
	fBar->SetMaxValue(float(steps));
	Unlock();
}

void
CreateStatusWin::Update(const char* item)
{
	if (!Lock())
		return;
	int maximum = int(fBar->MaxValue());
	int current = int(fBar->CurrentValue());
	char trailing[32];
	// The bar still holds the number of steps shown before this one, so one is added: after
	// SetRange(5) the first call shows 1/5 and the fifth 5/5.
	snprintf(trailing, sizeof(trailing), "%d/%d", current + 1, maximum);
	// A long name is shortened in the middle so that it never runs into
	// the step count at the right.
	std::string text = item != NULL ? item : "";
	BFont font;
	fBar->GetFont(&font);
	float room
	    = fBar->Bounds().Width() - font.StringWidth(kLabel) - font.StringWidth(trailing) - kTextGap;
	if (font.StringWidth(text.c_str()) > room)
		font.TruncateString(&text, B_TRUNCATE_MIDDLE, room);
	fBar->Update(1, text.c_str(), trailing);
	Unlock();
}

void
CreateStatusWin::MessageReceived(BMessage* message)
{
	LibWindow::MessageReceived(message);
}
