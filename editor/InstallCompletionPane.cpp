/*
 * Builds the pane with the completion text and its two check boxes, and carries their state to and
 * from a project message. GetConfiguration and SetConfiguration must keep the same three field
 * names, or a saved value is not found again on load. The views themselves hold the values, so
 * there is no second copy to keep in step.
 */
#include "InstallCompletionPane.h"

#include <CheckBox.h>
#include <Font.h>
#include <Message.h>
#include <StringView.h>

#include "ConfigValues.h"
#include "GColor.h"
#include "LibTextView.h"
#include "WindowCommands.h"

InstallCompletionPane::InstallCompletionPane(BRect frame)
	:
	BBox(frame, "Completion", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS,
		B_FANCY_BORDER)
{
	SetLabel("Completion");
	AddChild(new BStringView(BRect(10, 15, 260, 30), "post_label",
		"Optional Completion Comments/Instructions"));
	BBox* box = new BBox(BRect(10, 30, 260, 197), "post_instruct_rect",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS, B_FANCY_BORDER);
	AddChild(box);
	BRect inner = box->Bounds().InsetByCopy(2, 2);
	// Every key typed in the comments marks the project dirty.
	fComments = new LibTextView(inner, "post_instructions", kDirtyOnly, 0);
	// The text rectangle is in the text view's own coordinates, so it starts from 0, 0 and not
	// from the view's place in the box: inner is (2, 2, 248, 165) and this gives (2, 2, 244, 161).
	fComments->SetTextRect(inner.OffsetToCopy(0, 0).InsetByCopy(2, 2));
	BFont font(be_plain_font);
	font.SetSize(10);
	fComments->SetFontAndColor(&font, B_FONT_ALL, &black_color);
	box->AddChild(fComments);

	float top = box->Frame().bottom + 2;
	fRestart = new BCheckBox(BRect(10, top, 170, top + 15), "complete_reboot",
		"Prompt to restart BeOS", new BMessage(kCompleteRestart));
	AddChild(fRestart);
	// Read back from the frame, since a check box can make itself taller for its font.
	top = fRestart->Frame().bottom + 1;
	fShowFolder = new BCheckBox(BRect(10, top, 170, top + 15), "complete_show_folder",
		"Display Installed Folder", new BMessage(kCompleteShowFolder));
	AddChild(fShowFolder);
}

void
InstallCompletionPane::GetConfiguration(BMessage& config)
{
	config.AddString("complete_comments", fComments->Text());
	config.AddBool("complete_restart", fRestart->Value() == B_CONTROL_ON);
	config.AddBool("complete_display_folder", fShowFolder->Value() == B_CONTROL_ON);
}

void
InstallCompletionPane::SetConfiguration(BMessage& config)
{
	fComments->SetText(ConfigValues::String(config, "complete_comments"));
	// SetValue sends no message, so loading does not mark the project dirty through the boxes.
	fRestart->SetValue(
		ConfigValues::Bool(config, "complete_restart") ? B_CONTROL_ON : B_CONTROL_OFF);
	fShowFolder->SetValue(
		ConfigValues::Bool(config, "complete_display_folder") ? B_CONTROL_ON : B_CONTROL_OFF);
}

void
InstallCompletionPane::SetDisplayFolder(bool on)
{
	fShowFolder->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
}
