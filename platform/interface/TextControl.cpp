/*
 * Builds a labelled one-line field from two views: the control draws the label and border, and a
 * text view child does the editing. The child reports edits, Enter and focus changes through the
 * vn_ methods, which the control turns into Invoke calls. Two flags steer this: fSettingText mutes
 * reports while the control itself sets the text, and fChanged remembers an edit that neither
 * Enter nor a loss of focus has sent yet. Geometry runs from fDivider through _FieldFrame to
 * _LayoutTextView, which has to run again after a change of size, font or divider.
 */
#include "TextControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <ControlLook.h>
#include <Message.h>
#include <TextView.h>
#include <Window.h>

using vn_gui::ControlLook;

namespace vn_gui {

// The one-line text view of a BTextControl: Enter invokes the control
// instead of breaking the line, Tab always moves the focus on, line breaks
// that come in (pasted or dropped) become spaces, and every change is
// reported to the control.
class TextControlInput : public BTextView {
public:
	TextControlInput(BTextControl* owner, BRect frame, uint32 flags) :
	    BTextView(frame, "_input_", BRect(2, 2, frame.Width() - 2, frame.Height() - 2),
	        B_FOLLOW_ALL, flags),
	    fOwner(owner),
	    fFocused(false)
	{
		SetWordWrap(false);
	}

	void
	KeyDown(const char* bytes, int32 numBytes) override
	{
		// Enter is swallowed even when the field is not editable, so it never reaches BTextView as
		// a line break.
		if (numBytes == 1 && bytes[0] == B_ENTER) {
			if (IsEditable())
				fOwner->vn_EnterPressed();
			return;
		}
		if (numBytes == 1 && bytes[0] == B_TAB) {
			BView::KeyDown(bytes, numBytes);
			return;
		}
		BTextView::KeyDown(bytes, numBytes);
	}

	void
	MakeFocus(bool focus) override
	{
		BTextView::MakeFocus(focus);
		// Compares the real focus state with the last one reported, so a repeated MakeFocus(true)
		// neither selects everything again nor reports twice.
		if (IsFocus() == fFocused)
			return;
		fFocused = IsFocus();
		if (IsFocus())
			SelectAll();
		fOwner->vn_FocusChanged(IsFocus());
	}

protected:
	void
	InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs) override
	{
		// A negative length would turn into a huge size_t, hence the clamp. Each break is replaced
		// one for one, so the byte count and the offsets in runs still fit: "a\r\nb" becomes "a",
		// two spaces, "b".
		std::string line(text, size_t(std::max(length, int32(0))));
		std::replace(line.begin(), line.end(), '\n', ' ');
		std::replace(line.begin(), line.end(), '\r', ' ');
		BTextView::InsertText(line.data(), int32(line.size()), offset, runs);
		// Reported after the base call, so the text already holds the change when the modification
		// message goes out.
		fOwner->vn_TextModified();
	}

	void
	DeleteText(int32 fromOffset, int32 toOffset) override
	{
		BTextView::DeleteText(fromOffset, toOffset);
		fOwner->vn_TextModified();
	}

private:
	// The control that created this view and is its parent; not owned.
	BTextControl* fOwner;
	bool fFocused;
};

} // namespace vn_gui

namespace {

// The sunken border and the focus ring around the text field.
const float kFieldInset = 2;

} // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label,
    const char* initialText, BMessage* message, uint32 resizingMode, uint32 flags) :
    BControl(frame, name, label, message, resizingMode, flags & ~B_NAVIGABLE),
    fText(nullptr),
    fModificationMessage(nullptr),
    fLabelAlignment(B_ALIGN_LEFT),
    fDivider(0),
    fChanged(false),
    fSettingText(false)
{
	// A label 81.3 wide puts the divider at 82 + 6 = 88; without a label it stays 0 and the field
	// takes the whole width.
	if (label != nullptr && label[0] != '\0')
		fDivider = std::ceil(StringWidth(label)) + 6;

	// The field needs one line of the font and its border.
	float needed = ControlLook::LineHeight(this) + 2 * kFieldInset + 2;
	// A rect of height h covers h + 1 pixel rows. With a line height of 15, needed is 21 and the
	// view grows to height 20; a taller frame is kept.
	if (Bounds().Height() + 1 < needed)
		ResizeTo(Bounds().Width(), needed - 1);

	BRect field = _FieldFrame().InsetByCopy(kFieldInset, kFieldInset);
	fText = new vn_gui::TextControlInput(
	    this, field, B_WILL_DRAW | (flags & (B_NAVIGABLE | B_NAVIGABLE_JUMP)));
	// Without the flag the initial text would count as an edit, and the first loss of focus would
	// invoke the control.
	fSettingText = true;
	fText->SetText(initialText);
	fSettingText = false;
	AddChild(fText);
	_LayoutTextView();
}

BTextControl::~BTextControl()
{
	// The text view is not deleted here: as a child it goes with the BView base.
	delete fModificationMessage;
}

BRect
BTextControl::_FieldFrame() const
{
	BRect bounds = Bounds();
	return BRect(std::min(fDivider, bounds.right), bounds.top, bounds.right, bounds.bottom);
}

void
BTextControl::_LayoutTextView()
{
	if (fText == nullptr)
		return;
	BRect frame = _FieldFrame().InsetByCopy(kFieldInset, kFieldInset);
	// A divider at or beyond the right edge inverts the inset rect: in bounds 100 wide, the field
	// 100..100 becomes 102..98, and this makes its width 0.
	if (frame.right < frame.left)
		frame.right = frame.left;
	fText->MoveTo(frame.LeftTop());
	fText->ResizeTo(frame.Width(), frame.Height());
	float lineHeight = std::max(fText->LineHeight(0), 1.0f);
	// Centres the line: a frame of height 20 (21 rows) and a line of 15 give top 3, so the text
	// covers rows 3 to 17.
	float top = std::floor((frame.Height() + 1 - lineHeight) / 2);
	fText->SetTextRect(BRect(2, top, std::max(frame.Width() - 2, 3.0f), top + lineHeight - 1));
}

void
BTextControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	_LayoutTextView();
}

void
BTextControl::Draw(BRect)
{
	BRect bounds = Bounds();
	const char* label = Label();
	if (label != nullptr && label[0] != '\0') {
		float width = StringWidth(label);
		float x = 0;
		if (fLabelAlignment == B_ALIGN_RIGHT)
			x = std::floor(fDivider - 4 - width);
		else if (fLabelAlignment == B_ALIGN_CENTER)
			x = std::floor((fDivider - width) / 2);
		ControlLook::DrawLabel(this, label,
		    BPoint(std::max(x, 0.0f), ControlLook::CenteredBaseline(this, bounds)), IsEnabled());
	}
	// Two nested one-pixel edges fill the kFieldInset margin outside the child's frame, so a focus
	// change has to redraw this view, not just the child.
	BRect field = _FieldFrame();
	ControlLook::DrawEdge(this, field, ControlLook::Shadow(), ControlLook::Light());
	BRect inner = field.InsetByCopy(1, 1);
	if (fText != nullptr && fText->vn_ShowsFocus() && IsEnabled())
		ControlLook::DrawFocusRect(this, inner);
	else
		ControlLook::DrawEdge(this, inner, ControlLook::DarkShadow(), ControlLook::Panel());
}

void
BTextControl::MouseDown(BPoint)
{
	// A click on the label puts the caret into the field.
	if (IsEnabled() && fText != nullptr && !fText->IsFocus())
		fText->MakeFocus(true);
}

void
BTextControl::MakeFocus(bool focus)
{
	if (fText != nullptr)
		fText->MakeFocus(focus);
}

void
BTextControl::FrameResized(float width, float height)
{
	BControl::FrameResized(width, height);
	_LayoutTextView();
	Invalidate();
}

void
BTextControl::GetPreferredSize(float* width, float* height)
{
	float textWidth = fText != nullptr ? fText->LineWidth(0) : 0;
	if (width != nullptr)
		*width = std::ceil(fDivider + std::max(textWidth, 60.0f) + 2 * kFieldInset + 6);
	if (height != nullptr)
		*height = ControlLook::LineHeight(this) + 2 * kFieldInset + 2 - 1;
}

void
BTextControl::SetEnabled(bool enabled)
{
	if (enabled == IsEnabled())
		return;
	BControl::SetEnabled(enabled);
	if (fText == nullptr)
		return;
	// Giving up the focus runs vn_FocusChanged, so a pending edit is invoked before the field
	// becomes read-only.
	if (!enabled && fText->IsFocus())
		fText->MakeFocus(false);
	fText->MakeEditable(enabled);
	fText->MakeSelectable(enabled);
	uint32 flags = fText->Flags();
	fText->SetFlags(enabled ? (flags | B_NAVIGABLE) : (flags & ~B_NAVIGABLE));
	rgb_color color = ControlLook::Text(enabled);
	// The null font with mode 0 leaves the fonts alone and recolours the existing text only.
	fText->SetFontAndColor(0, fText->TextLength(), nullptr, 0, &color);
	fText->SetViewColor(enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
	                            : tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_LIGHTEN_1_TINT));
	fText->SetLowColor(fText->ViewColor());
	fText->Invalidate();
	Invalidate();
}

// The divider stays where it is; SetDivider makes room for a longer label.
void
BTextControl::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	Invalidate();
}

void
BTextControl::SetFont(const BFont* font, uint32 properties)
{
	BControl::SetFont(font, properties);
	if (fText != nullptr)
		fText->SetFont(font, properties);
	_LayoutTextView();
	Invalidate();
}

void
BTextControl::SetText(const char* text)
{
	fSettingText = true;
	fText->SetText(text);
	fSettingText = false;
	if (fText->IsFocus())
		fText->SelectAll();
}

const char*
BTextControl::Text() const
{
	return fText->Text();
}

void
BTextControl::SetModificationMessage(BMessage* message)
{
	// Setting the same message again must not delete it, or the field would keep a dangling
	// pointer.
	if (message == fModificationMessage)
		return;
	delete fModificationMessage;
	fModificationMessage = message;
}

BMessage*
BTextControl::ModificationMessage() const
{
	return fModificationMessage;
}

void
BTextControl::SetAlignment(alignment label, alignment text)
{
	fLabelAlignment = label;
	fText->SetAlignment(text);
	Invalidate();
}

void
BTextControl::GetAlignment(alignment* label, alignment* text) const
{
	if (label != nullptr)
		*label = fLabelAlignment;
	if (text != nullptr)
		*text = fText->Alignment();
}

void
BTextControl::SetDivider(float position)
{
	fDivider = std::max(std::floor(position), 0.0f);
	_LayoutTextView();
	Invalidate();
}

float
BTextControl::Divider() const
{
	return fDivider;
}

BTextView*
BTextControl::TextView() const
{
	return fText;
}

void
BTextControl::vn_TextModified()
{
	if (fSettingText)
		return;
	fChanged = true;
	if (fModificationMessage != nullptr)
		Invoke(fModificationMessage);
}

void
BTextControl::vn_EnterPressed()
{
	// Cleared so that leaving the field after Enter does not send the same edit twice. Enter
	// invokes even when nothing changed.
	fChanged = false;
	Invoke();
	fText->SelectAll();
}

void
BTextControl::vn_FocusChanged(bool focused)
{
	if (!focused && fChanged) {
		fChanged = false;
		Invoke();
	}
	Invalidate();
}
