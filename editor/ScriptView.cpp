/*
 * Shows one script section, whose controls are brought into line only on request. SetOn changes
 * just the check box and SetTag just the tag field, so the owner calls Selected() and
 * UpdateFooter() afterwards to adjust the editable state and the closing marker. Clicks on the box
 * and edits of the tag go out as the two commands given to the constructor. MakeTag is independent
 * of the controls and only builds a string.
 */
#include "ScriptView.h"

#include <Box.h>
#include <CheckBox.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <StringView.h>

#include <string>

#include "ConfigValues.h"
#include "GColor.h"
#include "LibAlert.h"
#include "LibEditEntry.h"
#include "LibEditFrame.h"
#include "LibTextView.h"
#include "WindowCommands.h"

ScriptView::ScriptView(BRect frame, const char* name, const uint32& selectCommand,
	const uint32& editCommand)
	:
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fName(name)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	LibString childName;
	LibString label;
	label.Formatted("Edit %s with:", name);
	fUse = new BCheckBox(BRect(5, 1, 205, 16), childName.Formatted("%s_selected", name), label,
		new BMessage(selectCommand));
	AddChild(fUse);

	fTag = new LibEditEntry(BPoint(65, 25), 260, childName.Formatted("%s_header", name),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 2);
	LibString frameName;
	AddChild(new LibEditFrame(fTag, frameName.Formatted("%s_frame", name), "#BEGIN_", 60,
		B_FANCY_BORDER));
	fTag->SetEditCommand(editCommand);
	fTag->DisallowAllSymbols();
	// These are the two exceptions to the symbol ban; TagAllows below accepts the same two, so
	// change both places together.
	fTag->AllowChar('_');
	fTag->AllowChar('-');
	fTag->SetCase(CASE_UPPER);
	fTag->SetMaxChars(kTagLimit, 'W');

	BBox* box = new BBox(BRect(5, 50, 328, 175), childName.Formatted("%s_text_frame", name),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS, B_FANCY_BORDER);
	AddChild(box);
	BRect inner = box->Bounds().InsetByCopy(2, 2);
	// Every key typed in the contents marks the project dirty.
	fContents = new LibTextView(inner, childName.Formatted("%s_content", name), kDirtyOnly, 0);
	fContents->SetTextRect(inner.OffsetToCopy(0, 0).InsetByCopy(2, 2));
	BFont font(be_plain_font);
	font.SetSize(10);
	fContents->SetFontAndColor(&font, B_FONT_ALL, &black_color);
	box->AddChild(fContents);

	float top = box->Frame().bottom + 5;
	fFooter = new BStringView(BRect(5, top, 325, top + 13), childName.Formatted("%s_footer", name),
		"#END_");
	fFooter->SetFont(be_bold_font);
	AddChild(fFooter);
}

void
ScriptView::Selected()
{
	bool on = IsOn();
	fTag->SetEditable(on);
	fContents->MakeEditable(on);
	fFooter->SetHighColor(on ? black_color : dark_grey_color);
	fFooter->Invalidate();
}

bool
ScriptView::Verify()
{
	if (!IsOn())
		return true;
	// Only this copy is trimmed: a tag made of spaces counts as missing, while Tag() still returns
	// what was typed.
	LibString tag = Tag();
	tag.StripLeadingSpaces();
	tag.StripTrailingSpaces();
	if (tag.Length() > 0)
		return true;
	fTag->MakeFocus(true);
	LibError(kTagRequired, (const char*)fName);
	return false;
}

void
ScriptView::UpdateFooter()
{
	LibString footer;
	footer.Formatted("#END_%s", fTag->Text());
	fFooter->SetText(footer);
}

namespace {

/// The ASCII characters the tag field takes: letters, digits, "_" and "-".
bool
TagAllows(char c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
		|| c == '-';
}

} // namespace

LibString
ScriptView::MakeTag(const char* text)
{
	// A separator is remembered in gap and written only before the next accepted character, which
	// keeps it off both ends: "(Beta) Tools 1.0" gives "BETA_TOOLS_1_0".
	LibString upper(text != nullptr ? text : "");
	upper.ToUpperCase();
	std::string tag;
	bool gap = false;
	for (const char* p = upper; *p != '\0'; p++) {
		// Bytes of UTF-8 characters are letters the field takes as typed.
		if ((uchar(*p) & 0x80) != 0 || TagAllows(*p)) {
			// No second "_" is put beside one that is in the text: "A _B" gives "A_B".
			if (gap && !tag.empty() && tag.back() != '_' && *p != '_')
				tag += '_';
			gap = false;
			tag += *p;
		} else
			gap = true;
	}
	LibString result(tag.c_str());
	ConfigValues::CutToBytes(result, kTagLimit);
	// A cut must not leave a separator at the end.
	std::string cut = (const char*)result;
	// Runs only when the limit cut something off: a "_" typed at the end of a short tag stays, but
	// 29 letters, "_" and "X" end as the 29 letters.
	while (!cut.empty() && cut.back() == '_' && tag.size() > cut.size())
		cut.pop_back();
	return LibString(cut.c_str());
}

bool
ScriptView::IsOn() const
{
	return fUse->Value() == B_CONTROL_ON;
}

void
ScriptView::SetOn(bool on)
{
	fUse->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
}

LibString
ScriptView::Tag() const
{
	return LibString(fTag->Text());
}

void
ScriptView::SetTag(const char* tag)
{
	// This method limits only the length; it does not filter characters as MakeTag does.
	LibString text(tag);
	ConfigValues::CutToBytes(text, kTagLimit);
	fTag->SetText(text);
}

LibString
ScriptView::Contents() const
{
	return LibString(fContents->Text());
}

void
ScriptView::SetContents(const char* contents)
{
	fContents->SetText(contents != nullptr ? contents : "");
}

LibString
ScriptView::Footer() const
{
	return LibString(fFooter->Text());
}
