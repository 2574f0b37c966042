/*
 * Keeps the tree of views in a window and carries events, geometry and drawing through it.
 * AddChild links a view and, when the parent is in a window, attaches the whole subtree;
 * RemoveChild undoes both. Moves, resizes and scrolling mark areas through the window's port, and
 * _DrawTree walks the tree, a parent before its children, to erase and draw. Graphics settings
 * live in fState, with saved copies on a stack, and several setters also append themselves to an
 * open picture recorder. fStateSerial is raised by changes that alter the painter's set-up.
 */
#include "View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <GuiPrivate.h>
#include <Looper.h>
#include <Message.h>
#include <Picture.h>
#include <Region.h>
#include <ScrollBar.h>
#include <ViewState.h>
#include <Window.h>
#include <WindowPort.h>

namespace {

// Shared by all views and null until vn_SetScrollBarSync is called. ScrollTo uses it to pass a new
// origin on to the view's bars.
void (*sScrollBarSync)(BScrollBar*, float) = nullptr;
// One hook for all views; setting another replaces it. The destructor calls it first, while the
// view still has its parent and children.
void (*sViewGoneHook)(BView*) = nullptr;

// Applies one edge rule of a resizing mode: how far the edge moves when the
// parent grows by delta.
float
EdgeMove(uint32 rule, float delta, bool isLeadingEdgeRule)
{
	switch (rule) {
		case _VIEW_RIGHT_:
		case _VIEW_BOTTOM_:
			return delta;
		case _VIEW_CENTER_:
			// An odd growth gives a half pixel, 2.5 for 5; MoveTo and ResizeTo round to whole
			// pixels afterwards.
			return delta / 2;
		case _VIEW_LEFT_:
		case _VIEW_TOP_:
			return 0;
		default:
			(void)isLeadingEdgeRule;
			return 0;
	}
}

} // namespace

void
vn_gui::SetViewGoneHook(void (*hook)(BView* view))
{
	sViewGoneHook = hook;
}

// The frame is rounded to whole pixels, as MoveTo and ResizeTo do later. The view starts outside a
// window and owns its ViewState.
BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags) :
    BHandler(name),
    fWindow(nullptr),
    fParent(nullptr),
    fFrame(std::round(frame.left), std::round(frame.top), std::round(frame.right),
        std::round(frame.bottom)),
    fBoundsOrigin(0, 0),
    fResizingMode(resizingMode),
    fFlags(flags),
    fHiddenCount(0),
    fViewColor(make_color(255, 255, 255)),
    fState(new vn_gui::ViewState),
    fEventMask(0),
    fEventOptions(0),
    fHorizontalBar(nullptr),
    fVerticalBar(nullptr),
    fRecorder(nullptr),
    fLineArray(nullptr),
    fCursor(nullptr),
    fStateSerial(1)
{
	// be_plain_font is read here, so it must be set up before the first view is made.
	fState->font = *be_plain_font;
}

BView::~BView()
{
	if (sViewGoneHook != nullptr)
		sViewGoneHook(this);
	// Leaves the tree while the object is still a BView. Hooks called from here run BView's own
	// empty versions, since the derived part is already destroyed.
	if (fParent != nullptr)
		fParent->RemoveChild(this);
	// Children go with their parent, as on the platform.
	while (!fChildren.empty()) {
		BView* child = fChildren.back();
		// Unlinking first clears the child's fParent, so the child's destructor does not reach
		// back into this list.
		RemoveChild(child);
		delete child;
	}
	for (vn_gui::ViewState* s : fStateStack)
		delete s;
	delete fState;
	delete fLineArray;
	// Recorders of nested pictures form a chain, and each is freed after its predecessor is read.
	// The pictures themselves are not deleted.
	while (fRecorder != nullptr) {
		vn_gui::PictureRecorder* previous = fRecorder->Previous();
		delete fRecorder;
		fRecorder = previous;
	}
}

// #pragma mark - Hooks

void
BView::AttachedToWindow()
{
}

// Called by _Attach after the whole subtree is attached, whereas AttachedToWindow runs before the
// children that were already there.
void
BView::AllAttached()
{
}

// Called by _Detach before the children are detached and while Window() still gives the window.
void
BView::DetachedFromWindow()
{
}

void
BView::AllDetached()
{
}

// Called by _DrawTree after the view colour is laid down, with the update area in the view's own
// coordinates. Needs B_WILL_DRAW.
void
BView::Draw(BRect)
{
}

void
BView::DrawAfterChildren(BRect)
{
}

void
BView::MouseDown(BPoint)
{
}

void
BView::MouseUp(BPoint)
{
}

void
BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}

void
BView::KeyDown(const char* bytes, int32 numBytes)
{
	if (fWindow == nullptr || bytes == nullptr || numBytes <= 0)
		return;
	// Tab moves the focus, backwards with Shift. The modifiers come from the window's current
	// message, as the bytes do not carry them; without a message it goes forwards.
	if (bytes[0] == B_TAB) {
		BMessage* current = fWindow->CurrentMessage();
		int32 mods = 0;
		if (current != nullptr)
			mods = current->GetInt32("modifiers", 0);
		fWindow->vn_NavigateFocus((mods & B_SHIFT_KEY) != 0 ? -1 : 1);
		return;
	}
	// Keys the view does not use go on to the window (its MessageReceived).
	BMessage* current = fWindow->CurrentMessage();
	// KeyDown can also be called outside a key event, so the current message is passed on only
	// when it really is a key press.
	if (current != nullptr && current->what == B_KEY_DOWN)
		fWindow->MessageReceived(current);
}

bool
BView::vn_ShowsFocus() const
{
	return IsFocus() && fWindow != nullptr && fWindow->IsActive();
}

void
BView::KeyUp(const char*, int32)
{
}

// Giving up the focus acts only when this view holds it, so that a view cannot take the focus away
// from another by passing false.
void
BView::MakeFocus(bool focus)
{
	if (fWindow == nullptr)
		return;
	if (focus)
		fWindow->_SetFocus(this);
	else if (fWindow->fFocus == this)
		fWindow->_SetFocus(nullptr);
}

void
BView::FrameMoved(BPoint)
{
}

void
BView::FrameResized(float, float)
{
}

void
BView::Pulse()
{
}

void
BView::WindowActivated(bool)
{
}

void
BView::TargetedByScrollView(BScrollBar*)
{
}

void
BView::MessageReceived(BMessage* message)
{
	if (message != nullptr && message->what == B_MOUSE_WHEEL_CHANGED
	    && (fVerticalBar != nullptr || fHorizontalBar != nullptr)) {
		// The wheel scrolls the view through its bars (a sideways wheel, or
		// the only bar being horizontal, moves the horizontal one); a view
		// without bars passes it on to its parent below.
		float dx = message->GetFloat("be:wheel_delta_x", 0);
		float dy = message->GetFloat("be:wheel_delta_y", 0);
		if (fVerticalBar != nullptr && dy != 0)
			fVerticalBar->MessageReceived(message);
		// With both bars, a vertical step of 1 goes to the vertical bar alone. With only a
		// horizontal bar, the same step goes to that bar.
		if (fHorizontalBar != nullptr && (dx != 0 || fVerticalBar == nullptr))
			fHorizontalBar->MessageReceived(message);
		return;
	}
	BHandler::MessageReceived(message);
}

// The default is the present size, so ResizeToPreferred changes nothing unless a subclass
// overrides this.
void
BView::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = fFrame.Width();
	if (height != nullptr)
		*height = fFrame.Height();
}

void
BView::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void
BView::SetFlags(uint32 flags)
{
	if (fFlags == flags)
		return;
	// The exclusive or leaves just the bits that differ; only a change of B_WILL_DRAW calls for a
	// redraw.
	uint32 changed = fFlags ^ flags;
	fFlags = flags;
	if ((changed & B_WILL_DRAW) != 0)
		Invalidate();
}

void
BView::SetResizingMode(uint32 mode)
{
	fResizingMode = mode;
}

// Undoes one Hide. The calls nest: after two Hide calls the first Show leaves the count at 1, and
// only the second brings the view back.
void
BView::Show()
{
	fHiddenCount--;
	if (fHiddenCount == 0 && fWindow != nullptr) {
		fWindow->fPort->GeometryChanged();
		Invalidate();
	}
}

void
BView::Hide()
{
	if (fHiddenCount == 0 && fWindow != nullptr) {
		// Marks the area the view leaves behind so that what lies under it is redrawn. Only the
		// first of nested Hide calls does this.
		_InvalidateInWindow(vn_FrameInWindow());
		// The focus does not stay in a hidden view.
		for (BView* v = fWindow->fFocus; v != nullptr; v = v->fParent) {
			// Walking up from the focus view finds this view when it or one of its descendants has
			// the focus.
			if (v == this) {
				fWindow->fFocus->MakeFocus(false);
				break;
			}
		}
	}
	fHiddenCount++;
	if (fWindow != nullptr)
		fWindow->fPort->GeometryChanged();
}

void
BView::ScrollTo(BPoint where)
{
	where.x = std::round(where.x);
	where.y = std::round(where.y);
	// Also ends the exchange with the scroll bars: if a bar answers the sync by scrolling to the
	// same point, nothing more happens. For that fBoundsOrigin is set before the bars are told.
	if (where == fBoundsOrigin)
		return;
	fBoundsOrigin = where;
	fStateSerial++;
	Invalidate();
	if (sScrollBarSync != nullptr) {
		if (fHorizontalBar != nullptr)
			sScrollBarSync(fHorizontalBar, where.x);
		if (fVerticalBar != nullptr)
			sScrollBarSync(fVerticalBar, where.y);
	}
}

void
BView::vn_SetScrollBarSync(void (*sync)(BScrollBar* bar, float value))
{
	sScrollBarSync = sync;
}

void
BView::SetFont(const BFont* font, uint32 properties)
{
	if (font == nullptr)
		return;
	// Only the chosen properties are written into the state's font; the others keep their values.
	BFont& own = fState->font;
	if ((properties & B_FONT_FAMILY_AND_STYLE) != 0) {
		font_family family;
		font_style style;
		font->GetFamilyAndStyle(&family, &style);
		own.SetFamilyAndStyle(family, style);
	}
	if ((properties & B_FONT_SIZE) != 0)
		own.SetSize(font->Size());
	if ((properties & B_FONT_SHEAR) != 0)
		own.SetShear(font->Shear());
	if ((properties & B_FONT_ROTATION) != 0)
		own.SetRotation(font->Rotation());
	if ((properties & B_FONT_SPACING) != 0)
		own.SetSpacing(font->Spacing());
	if ((properties & B_FONT_ENCODING) != 0)
		own.SetEncoding(font->Encoding());
	if ((properties & B_FONT_FACE) != 0)
		own.SetFace(font->Face());
	if ((properties & B_FONT_FLAGS) != 0)
		own.SetFlags(font->Flags());
	if (fRecorder != nullptr) {
		// The merged font is captured by value, because the caller's BFont may be gone when the
		// picture is played.
		BFont copy(own);
		fRecorder->Picture()->vn_Append([copy](BView* v) { v->SetFont(&copy); });
	}
}

void
BView::SetViewColor(rgb_color color)
{
	if (fViewColor == color)
		return;
	fViewColor = color;
	Invalidate();
}

// Affects only later drawing, so nothing is invalidated, unlike SetViewColor, whose colour fills
// the background. While a picture is open the call is applied and recorded.
void
BView::SetHighColor(rgb_color color)
{
	fState->highColor = color;
	if (fRecorder != nullptr)
		fRecorder->Picture()->vn_Append([color](BView* v) { v->SetHighColor(color); });
}

void
BView::SetLowColor(rgb_color color)
{
	fState->lowColor = color;
	if (fRecorder != nullptr)
		fRecorder->Picture()->vn_Append([color](BView* v) { v->SetLowColor(color); });
}

void
BView::SetDrawingMode(drawing_mode mode)
{
	fState->drawingMode = mode;
	if (fRecorder != nullptr)
		fRecorder->Picture()->vn_Append([mode](BView* v) { v->SetDrawingMode(mode); });
}

void
BView::SetPenSize(float size)
{
	// Negative sizes become 0. The recorder keeps the size as given, and playback comes through
	// here again and limits it the same way.
	fState->penSize = size < 0 ? 0 : size;
	if (fRecorder != nullptr)
		fRecorder->Picture()->vn_Append([size](BView* v) { v->SetPenSize(size); });
}

// #pragma mark - Tree

void
BView::AddChild(BView* child, BView* before)
{
	// A view can have one place only: it must be removed from its old parent or window before it
	// is added here.
	if (child == nullptr || child == this || child->fParent != nullptr || child->fWindow != nullptr)
		return;
	// If before is null or is not among the children, the new child goes to the end, which is the
	// front in vn_ViewAt.
	auto at = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(before != nullptr ? at : fChildren.end(), child);
	// The parent link must be in place before _Attach and Invalidate, which use it for the handler
	// chain and the window position.
	child->fParent = this;
	child->SetNextHandler(this);
	if (fWindow != nullptr) {
		child->_Attach(fWindow);
		child->Invalidate();
	}
}

// Takes the child out but does not delete it; from then on it belongs to the caller. False means
// it was not a child of this view.
bool
BView::RemoveChild(BView* child)
{
	if (child == nullptr || child->fParent != this)
		return false;
	if (fWindow != nullptr) {
		// The area is computed through the child's parent, so it must be marked before the link is
		// cut.
		_InvalidateInWindow(child->vn_FrameInWindow());
		child->_Detach();
	}
	fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
	child->fParent = nullptr;
	child->SetNextHandler(nullptr);
	return true;
}

bool
BView::RemoveSelf()
{
	if (fParent == nullptr)
		return false;
	return fParent->RemoveChild(this);
}

int32
BView::CountChildren() const
{
	return int32(fChildren.size());
}

BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= int32(fChildren.size()))
		return nullptr;
	return fChildren[index];
}

BView*
BView::NextSibling() const
{
	if (fParent == nullptr)
		return nullptr;
	auto& siblings = fParent->fChildren;
	auto it = std::find(siblings.begin(), siblings.end(), this);
	if (it == siblings.end() || it + 1 == siblings.end())
		return nullptr;
	return *(it + 1);
}

BView*
BView::PreviousSibling() const
{
	if (fParent == nullptr)
		return nullptr;
	auto& siblings = fParent->fChildren;
	auto it = std::find(siblings.begin(), siblings.end(), this);
	if (it == siblings.end() || it == siblings.begin())
		return nullptr;
	return *(it - 1);
}

BView*
BView::Parent() const
{
	// The window's top view is not shown to the views it holds.
	if (fParent != nullptr && fWindow != nullptr && fParent == fWindow->fTopView)
		return nullptr;
	return fParent;
}

BWindow*
BView::Window() const
{
	return fWindow;
}

// Searches depth first, starting with this view itself, and gives the first match in child order.
BView*
BView::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	if (Name() != nullptr && strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

void
BView::SetName(const char* name)
{
	BHandler::SetName(name);
}

void
BView::_Attach(BWindow* window)
{
	// The window is set and the view registered as a handler before AttachedToWindow, so the hook
	// can already use both. The window's top view gets no hooks.
	fWindow = window;
	window->AddHandler(this);
	SetNextHandler(fParent != nullptr ? static_cast<BHandler*>(fParent) : window);
	fStateSerial++;
	if (window->fTopView != this)
		AttachedToWindow();
	for (BView* child : fChildren)
		child->_Attach(window);
	if (window->fTopView != this)
		AllAttached();
}

void
BView::_Detach()
{
	if (fWindow == nullptr)
		return;
	BWindow* window = fWindow;
	if (window->fTopView != this)
		DetachedFromWindow();
	for (BView* child : fChildren)
		child->_Detach();
	if (window->fTopView != this)
		AllDetached();
	// The window is told, and the hooks have run, before fWindow is cleared; code in them may
	// still ask for the window.
	window->_ViewRemoved(this);
	window->RemoveHandler(this);
	SetNextHandler(fParent);
	fWindow = nullptr;
}

// #pragma mark - Geometry

BRect
BView::Frame() const
{
	return fFrame;
}

// The frame's size placed at the scroll position: a frame of (10, 20, 110, 70) scrolled to (0, 30)
// has bounds (0, 30, 100, 80).
BRect
BView::Bounds() const
{
	return BRect(fBoundsOrigin.x, fBoundsOrigin.y, fBoundsOrigin.x + fFrame.Width(),
	    fBoundsOrigin.y + fFrame.Height());
}

void
BView::MoveTo(BPoint where)
{
	where.x = std::round(where.x);
	where.y = std::round(where.y);
	if (where == fFrame.LeftTop())
		return;
	// Marks the old place before the frame changes; _MovedOrResized marks the new one afterwards.
	if (fWindow != nullptr && fHiddenCount == 0)
		_InvalidateInWindow(vn_FrameInWindow());
	fFrame.OffsetTo(where);
	_MovedOrResized(true, false, 0, 0);
}

void
BView::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void
BView::ResizeTo(float width, float height)
{
	width = std::round(width);
	height = std::round(height);
	float oldWidth = fFrame.Width();
	float oldHeight = fFrame.Height();
	if (width == oldWidth && height == oldHeight)
		return;
	if (fWindow != nullptr && fHiddenCount == 0)
		_InvalidateInWindow(vn_FrameInWindow());
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	float dw = width - oldWidth;
	float dh = height - oldHeight;
	// Children are adjusted before this view's own FrameResized, which therefore sees them in
	// their new places. The loop runs over a copy because hooks may change the child list.
	for (BView* child : std::vector<BView*>(fChildren))
		child->_ParentResized(dw, dh);
	_MovedOrResized(false, true, oldWidth, oldHeight);
}

void
BView::ResizeBy(float dw, float dh)
{
	ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh);
}

void
BView::_ParentResized(float dw, float dh)
{
	// The mode holds one rule of four bits for each edge: left, top, right, bottom from the high
	// end. When the parent grows by 20, a fixed left edge with a right edge that follows turns 10
	// to 60 into 10 to 80.
	uint32 mode = fResizingMode;
	BRect frame = fFrame;
	frame.left += EdgeMove((mode >> 12) & 0xf, dw, true);
	frame.top += EdgeMove((mode >> 8) & 0xf, dh, true);
	frame.right += EdgeMove((mode >> 4) & 0xf, dw, false);
	frame.bottom += EdgeMove(mode & 0xf, dh, false);
	// MoveTo keeps the size, so the size test below still compares against the old one. A view
	// whose two edges both follow the right side is only moved.
	if (frame.LeftTop() != fFrame.LeftTop())
		MoveTo(frame.LeftTop());
	if (frame.Width() != fFrame.Width() || frame.Height() != fFrame.Height())
		ResizeTo(frame.Width(), frame.Height());
}

void
BView::_MovedOrResized(bool moved, bool resized, float, float)
{
	fStateSerial++;
	if (fWindow != nullptr) {
		// The port learns of the new geometry before the area is marked and before the hooks run.
		// The hooks need B_FRAME_EVENTS and a window.
		fWindow->fPort->GeometryChanged();
		Invalidate();
	}
	if ((fFlags & B_FRAME_EVENTS) != 0 && fWindow != nullptr) {
		if (moved)
			FrameMoved(fFrame.LeftTop());
		if (resized)
			FrameResized(fFrame.Width(), fFrame.Height());
	}
}

void
BView::ScrollBy(float dx, float dy)
{
	ScrollTo(BPoint(fBoundsOrigin.x + dx, fBoundsOrigin.y + dy));
}

uint32
BView::ResizingMode() const
{
	return fResizingMode;
}

uint32
BView::Flags() const
{
	return fFlags;
}

bool
BView::IsHidden() const
{
	if (fHiddenCount > 0)
		return true;
	for (const BView* v = fParent; v != nullptr; v = v->fParent) {
		if (v->fHiddenCount > 0)
			return true;
	}
	if (fWindow != nullptr && fWindow->IsHidden())
		return true;
	return false;
}

// Checks from this view up to and including lookingFrom, and leaves the window's own state out. If
// lookingFrom is not an ancestor, the walk goes on to the root.
bool
BView::IsHidden(const BView* lookingFrom) const
{
	for (const BView* v = this; v != nullptr; v = v->fParent) {
		if (v->fHiddenCount > 0)
			return true;
		if (v == lookingFrom)
			return false;
	}
	return false;
}

void
BView::SetOrigin(BPoint origin)
{
	fState->origin = origin;
	_NotifyStateChanged();
}

BPoint
BView::Origin() const
{
	return fState->origin;
}

BPoint
BView::_OffsetInWindow() const
{
	// Where the view's coordinate (0, 0) lies in window coordinates.
	BPoint offset(0, 0);
	// Each level adds its place in the parent and takes off its scrolling. A view at (10, 10)
	// scrolled to (0, 30), in an unscrolled parent at (5, 5), gives (15, -15).
	for (const BView* v = this; v != nullptr; v = v->fParent)
		offset += v->fFrame.LeftTop() - v->fBoundsOrigin;
	return offset;
}

void
BView::_ConvertToWindow(BPoint* point) const
{
	*point += _OffsetInWindow();
}

void
BView::_ConvertFromWindow(BPoint* point) const
{
	*point -= _OffsetInWindow();
}

BRect
BView::vn_FrameInWindow() const
{
	BRect frame = fFrame;
	// A frame is in the parent's coordinates, so the parent's offset applies; the view's own
	// scrolling must not shift its frame.
	if (fParent != nullptr)
		frame.OffsetBy(fParent->_OffsetInWindow());
	return frame;
}

// Cuts the frame down by each ancestor's frame. A view scrolled out of sight can give an invalid
// rectangle, so callers test for that.
BRect
BView::_VisibleInWindow() const
{
	BRect visible = vn_FrameInWindow();
	for (const BView* v = fParent; v != nullptr; v = v->fParent)
		visible = visible & v->vn_FrameInWindow();
	return visible;
}

// Finds the deepest shown view at a point given in this view's coordinates. Children are tried
// from last to first, because later ones are drawn on top. If none contains the point, the answer
// is this view, never null.
BView*
BView::vn_ViewAt(BPoint point)
{
	for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it) {
		BView* child = *it;
		if (child->fHiddenCount > 0 || !child->fFrame.Contains(point))
			continue;
		return child->vn_ViewAt(child->ConvertFromParent(point));
	}
	return this;
}

void
BView::ConvertToParent(BPoint* point) const
{
	*point += fFrame.LeftTop() - fBoundsOrigin;
}

BPoint
BView::ConvertToParent(BPoint point) const
{
	ConvertToParent(&point);
	return point;
}

void
BView::ConvertFromParent(BPoint* point) const
{
	*point -= fFrame.LeftTop() - fBoundsOrigin;
}

BPoint
BView::ConvertFromParent(BPoint point) const
{
	ConvertFromParent(&point);
	return point;
}

void
BView::ConvertToParent(BRect* rect) const
{
	rect->OffsetBy(fFrame.LeftTop() - fBoundsOrigin);
}

BRect
BView::ConvertToParent(BRect rect) const
{
	ConvertToParent(&rect);
	return rect;
}

void
BView::ConvertFromParent(BRect* rect) const
{
	rect->OffsetBy(fBoundsOrigin - fFrame.LeftTop());
}

BRect
BView::ConvertFromParent(BRect rect) const
{
	ConvertFromParent(&rect);
	return rect;
}

void
BView::ConvertToScreen(BPoint* point) const
{
	_ConvertToWindow(point);
	if (fWindow != nullptr)
		fWindow->ConvertToScreen(point);
}

BPoint
BView::ConvertToScreen(BPoint point) const
{
	ConvertToScreen(&point);
	return point;
}

// The steps of ConvertToScreen in reverse: the window's position comes off first, then the view's
// offset.
void
BView::ConvertFromScreen(BPoint* point) const
{
	if (fWindow != nullptr)
		fWindow->ConvertFromScreen(point);
	_ConvertFromWindow(point);
}

BPoint
BView::ConvertFromScreen(BPoint point) const
{
	ConvertFromScreen(&point);
	return point;
}

void
BView::ConvertToScreen(BRect* rect) const
{
	// Only the left top corner is converted; the rectangle is then shifted there and keeps its
	// size.
	BPoint lt = ConvertToScreen(rect->LeftTop());
	rect->OffsetTo(lt);
}

BRect
BView::ConvertToScreen(BRect rect) const
{
	ConvertToScreen(&rect);
	return rect;
}

void
BView::ConvertFromScreen(BRect* rect) const
{
	BPoint lt = ConvertFromScreen(rect->LeftTop());
	rect->OffsetTo(lt);
}

BRect
BView::ConvertFromScreen(BRect rect) const
{
	ConvertFromScreen(&rect);
	return rect;
}

// #pragma mark - Input

void
BView::GetMouse(BPoint* location, uint32* buttons, bool checkQueue)
{
	BPoint where(0, 0);
	uint32 held = 0;
	if (fWindow != nullptr)
		fWindow->_GetMouse(&where, &held, checkQueue);
	// The position comes back in screen coordinates. Outside a window it starts as (0, 0) with no
	// buttons held and is still converted.
	ConvertFromScreen(&where);
	if (location != nullptr)
		*location = where;
	if (buttons != nullptr)
		*buttons = held;
}

status_t
BView::SetMouseEventMask(uint32 mask, uint32 options)
{
	if (fWindow == nullptr)
		return B_ERROR;
	// The mask lasts until the buttons are released.
	fEventMask = mask;
	fEventOptions = options;
	// Only a mask with pointer events makes this view the window's target for them; other masks
	// leave the present target alone.
	if ((mask & B_POINTER_EVENTS) != 0)
		fWindow->fEventMaskView = this;
	return B_OK;
}

status_t
BView::SetEventMask(uint32 mask, uint32 options)
{
	return SetMouseEventMask(mask, options);
}

uint32
BView::EventMask() const
{
	return fEventMask;
}

bool
BView::IsFocus() const
{
	return fWindow != nullptr && fWindow->fFocus == this;
}

void
BView::SetViewCursor(const BCursor* cursor, bool)
{
	// Only the pointer is kept, so the cursor must live as long as the view uses it.
	fCursor = cursor;
	if (fWindow != nullptr)
		fWindow->fPort->CursorChanged(fWindow->fMouseOver);
}

void
BView::vn_SetScrollBar(orientation posture, BScrollBar* scrollBar)
{
	if (posture == B_HORIZONTAL)
		fHorizontalBar = scrollBar;
	else
		fVerticalBar = scrollBar;
}

BScrollBar*
BView::ScrollBar(orientation posture) const
{
	return posture == B_HORIZONTAL ? fHorizontalBar : fVerticalBar;
}

// #pragma mark - State

rgb_color
BView::ViewColor() const
{
	return fViewColor;
}

rgb_color
BView::HighColor() const
{
	return fState->highColor;
}

rgb_color
BView::LowColor() const
{
	return fState->lowColor;
}

drawing_mode
BView::DrawingMode() const
{
	return fState->drawingMode;
}

void
BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc)
{
	fState->sourceAlpha = srcAlpha;
	fState->alphaFunction = alphaFunc;
	_NotifyStateChanged();
}

void
BView::GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const
{
	if (srcAlpha != nullptr)
		*srcAlpha = fState->sourceAlpha;
	if (alphaFunc != nullptr)
		*alphaFunc = fState->alphaFunction;
}

float
BView::PenSize() const
{
	return fState->penSize;
}

void
BView::SetLineMode(cap_mode lineCap, join_mode lineJoin, float miterLimit)
{
	fState->lineCap = lineCap;
	fState->lineJoin = lineJoin;
	fState->miterLimit = miterLimit;
	_NotifyStateChanged();
}

void
BView::MovePenTo(BPoint point)
{
	fState->penLocation = point;
	if (fRecorder != nullptr)
		fRecorder->Picture()->vn_Append([point](BView* v) { v->MovePenTo(point); });
}

void
BView::MovePenBy(float dx, float dy)
{
	// Goes through MovePenTo, so a picture records the resulting position, not the distance.
	MovePenTo(fState->penLocation + BPoint(dx, dy));
}

BPoint
BView::PenLocation() const
{
	return fState->penLocation;
}

void
BView::GetFont(BFont* font) const
{
	if (font != nullptr)
		*font = fState->font;
}

void
BView::SetFontSize(float size)
{
	BFont font(fState->font);
	font.SetSize(size);
	// Using SetFont with one property leaves the rest of the font alone and gets the change
	// recorded.
	SetFont(&font, B_FONT_SIZE);
}

void
BView::GetFontHeight(font_height* height) const
{
	fState->font.GetHeight(height);
}

float
BView::StringWidth(const char* string) const
{
	return fState->font.StringWidth(string);
}

float
BView::StringWidth(const char* string, int32 length) const
{
	return fState->font.StringWidth(string, length);
}

void
BView::PushState()
{
	// The saved copy goes on the stack while fState stays in use, so drawing continues with the
	// same settings until they are changed.
	fStateStack.push_back(new vn_gui::ViewState(*fState));
	// A pushed state starts with the origin moved to the current one.
}

void
BView::PopState()
{
	if (fStateStack.empty())
		return;
	// The live state is dropped and the saved one takes its place, ownership included. Without a
	// matching PushState the call does nothing.
	delete fState;
	fState = fStateStack.back();
	fStateStack.pop_back();
	_NotifyStateChanged();
}

void
BView::ConstrainClippingRegion(BRegion* region)
{
	// Null lifts the restriction, whereas an empty region keeps it and lets nothing through.
	// hasClipping tells the two apart.
	if (region == nullptr) {
		fState->hasClipping = false;
		fState->clipping.MakeEmpty();
	} else {
		fState->hasClipping = true;
		fState->clipping = *region;
	}
	_NotifyStateChanged();
}

void
BView::GetClippingRegion(BRegion* region) const
{
	if (region == nullptr)
		return;
	BRegion visible;
	// A hidden view or one outside a window has an empty visible region.
	if (fWindow != nullptr && !IsHidden()) {
		BRect rect = _VisibleInWindow();
		// Turns window coordinates into the view's own, the system in which the clipping region is
		// kept.
		rect.OffsetBy(BPoint(0, 0) - _OffsetInWindow());
		visible.Set(rect);
	}
	if (fState->hasClipping)
		visible.IntersectWith(&fState->clipping);
	*region = visible;
}

void
BView::_NotifyStateChanged()
{
	// Only what changes the painter's set-up (origin, clipping) counts:
	// colours, pen and font are applied by each drawing call.
	fStateSerial++;
}

// #pragma mark - Updates

void
BView::Invalidate()
{
	Invalidate(Bounds());
}

void
BView::Invalidate(BRect rect)
{
	if (fWindow == nullptr || !rect.IsValid())
		return;
	// The rectangle must be in window coordinates before it is cut to the visible part. What lies
	// wholly outside becomes invalid and is dropped by the next call.
	rect.OffsetBy(_OffsetInWindow());
	_InvalidateInWindow(rect & _VisibleInWindow());
}

void
BView::Invalidate(const BRegion* region)
{
	if (region == nullptr)
		return;
	for (int32 i = 0; i < region->CountRects(); i++)
		Invalidate(region->RectAt(i));
}

void
BView::_InvalidateInWindow(BRect windowRect)
{
	if (fWindow == nullptr || !windowRect.IsValid())
		return;
	fWindow->fPort->Invalidate(windowRect);
	fWindow->_ScheduleUpdate();
}

void
BView::_DrawTree(BRect windowUpdate)
{
	// Skips the whole subtree, so children of a hidden view need no check of their ancestors.
	if (fHiddenCount > 0)
		return;
	BRect visible = _VisibleInWindow();
	BRect update = windowUpdate & visible;
	if (!update.IsValid())
		return;
	bool isTop = fWindow->fTopView == this;
	BPoint offset = _OffsetInWindow();
	BRect local = update.OffsetByCopy(BPoint(0, 0) - offset);
	// A transparent view other than the top one is not erased but still gets Draw; a transparent
	// top view only passes the update on to its children.
	if (!isTop || fViewColor != B_TRANSPARENT_COLOR) {
		if (fWindow->fPort->BeginUpdateOf(this, update)) {
			if (fViewColor != B_TRANSPARENT_COLOR)
				fWindow->fPort->EraseTo(fViewColor);
			if ((fFlags & B_WILL_DRAW) != 0) {
				fWindow->fPort->SetDrawingInUpdate(this, true);
				Draw(local);
				fWindow->fPort->SetDrawingInUpdate(this, false);
			}
		}
	}
	// Draw may add or remove views, so the loop uses a copy and skips a child that is no longer in
	// this window.
	for (BView* child : std::vector<BView*>(fChildren)) {
		if (child->fWindow == fWindow)
			child->_DrawTree(update);
	}
	if ((fFlags & B_DRAW_ON_CHILDREN) != 0 && (fFlags & B_WILL_DRAW) != 0) {
		// The children have used the port since this view's first turn, so it must be set up for
		// this view again.
		if (fWindow->fPort->BeginUpdateOf(this, update)) {
			fWindow->fPort->SetDrawingInUpdate(this, true);
			DrawAfterChildren(local);
			fWindow->fPort->SetDrawingInUpdate(this, false);
		}
	}
}

// Reaches the children even when this view does not want pulses itself, since each view has its
// own flag.
void
BView::_PulseTree()
{
	if ((fFlags & B_PULSE_NEEDED) != 0 && fWindow->fTopView != this)
		Pulse();
	for (BView* child : std::vector<BView*>(fChildren)) {
		if (child->fWindow == fWindow)
			child->_PulseTree();
	}
}

void
BView::_ActivateTree(bool active)
{
	if (fWindow->fTopView != this)
		WindowActivated(active);
	for (BView* child : std::vector<BView*>(fChildren)) {
		if (child->fWindow == fWindow)
			child->_ActivateTree(active);
	}
}

BView*
BView::_RootView() const
{
	const BView* v = this;
	while (v->fParent != nullptr)
		v = v->fParent;
	return const_cast<BView*>(v);
}

// Prepares the port for drawing in this view; false means that drawing is not possible, as when
// the view is in no window.
bool
BView::_BeginDrawing()
{
	if (fWindow == nullptr || fWindow->fPort == nullptr)
		return false;
	return fWindow->fPort->BeginDrawing(this);
}

void
BView::Flush() const
{
	if (fWindow != nullptr)
		fWindow->Flush();
}

void
BView::Sync() const
{
	if (fWindow != nullptr)
		fWindow->Sync();
}

// #pragma mark - Pictures and line arrays

void
BView::BeginPicture(BPicture* picture)
{
	if (picture == nullptr)
		return;
	picture->vn_Clear();
	AppendToPicture(picture);
}

void
BView::AppendToPicture(BPicture* picture)
{
	if (picture == nullptr)
		return;
	// The new recorder remembers the one before it, so pictures can be nested and EndPicture
	// returns to the outer one.
	fRecorder = new vn_gui::PictureRecorder(picture, fRecorder);
	// The picture starts from the view's present state.
	vn_gui::ViewState state(*fState);
	// The state is captured by value, as fState may change or be freed before playback. Only these
	// five settings are recorded; the origin and clipping are not.
	picture->vn_Append([state](BView* v) {
		v->SetHighColor(state.highColor);
		v->SetLowColor(state.lowColor);
		v->SetDrawingMode(state.drawingMode);
		v->SetPenSize(state.penSize);
		v->SetFont(&state.font);
	});
}

BPicture*
BView::EndPicture()
{
	if (fRecorder == nullptr)
		return nullptr;
	// The picture is read before its recorder is deleted, and it outlives the recorder. Null means
	// that no picture was open.
	BPicture* picture = fRecorder->Picture();
	vn_gui::PictureRecorder* previous = fRecorder->Previous();
	delete fRecorder;
	fRecorder = previous;
	return picture;
}

void
BView::DrawPicture(const BPicture* picture)
{
	DrawPicture(picture, fState->penLocation);
}

void
BView::DrawPicture(const BPicture* picture, BPoint where)
{
	if (picture == nullptr)
		return;
	if (fRecorder != nullptr) {
		// While recording, a copy is stored in the step, so playback does not depend on the
		// caller's pointer.
		BPicture copy(*picture);
		fRecorder->Picture()->vn_Append([copy, where](BView* v) { v->DrawPicture(&copy, where); });
		return;
	}
	picture->vn_Play(this, where);
}

void
BView::DrawPictureAsync(const BPicture* picture)
{
	DrawPicture(picture);
}

void
BView::DrawPictureAsync(const BPicture* picture, BPoint where)
{
	DrawPicture(picture, where);
}

void
BView::BeginLineArray(int32 count)
{
	delete fLineArray;
	fLineArray = new std::vector<LineArrayEntry>();
	// The count is only a hint for the first allocation. Values outside 1 to 99999 reserve
	// nothing, and the array still grows as lines are added.
	fLineArray->reserve(count > 0 && count < 100000 ? count : 0);
}

void
BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	if (fLineArray == nullptr) {
		// Outside a line array the line is drawn at once, as a convenience.
		rgb_color old = HighColor();
		SetHighColor(color);
		StrokeLine(start, end);
		SetHighColor(old);
		return;
	}
	fLineArray->push_back({ start, end, color });
}

void
BView::EndLineArray()
{
	if (fLineArray == nullptr)
		return;
	std::vector<LineArrayEntry>* lines = fLineArray;
	// The member is cleared before drawing, so a line added meanwhile is drawn at once and does
	// not change the list being walked.
	fLineArray = nullptr;
	rgb_color old = HighColor();
	for (const LineArrayEntry& line : *lines) {
		SetHighColor(line.color);
		StrokeLine(line.start, line.end);
	}
	// Each line set its own high colour, so the caller's colour is put back at the end.
	SetHighColor(old);
	delete lines;
}
