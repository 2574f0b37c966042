/*
 * Turns presses, drags, wheel turns and timer ticks into a value kept within a range, and scrolls
 * the target view to it. Input that changes the value goes through SetValue, which stores it,
 * redraws and calls ValueChanged, whose default moves the target. vn_SyncFromTarget takes the same
 * path for a target that has already moved, with fSyncing set so that it is not scrolled again.
 * Drawing and hit testing share the same geometry methods, so what is seen and what is hit agree.
 * A locked table of targets lets a view that goes clear the pointers to it.
 */
#include "ScrollBar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <ControlLook.h>
#include <GuiPrivate.h>
#include <Message.h>
#include <Messenger.h>
#include <Window.h>

using vn_gui::ControlLook;

namespace {

// The shortest thumb, in pixels along the track.
const float kMinThumb = 14;
// A held arrow starts repeating after kRepeatDelay and then steps every
// kRepeatInterval.
const std::chrono::milliseconds kRepeatDelay(300);
const std::chrono::milliseconds kRepeatInterval(50);
// The code by which MessageReceived tells the timer thread's ticks from other messages.
const uint32 kRepeatTick = '_SBR';

// Every bar by its target (a view may have several), so that a target's
// destruction can unhook them all. Views may come and go on any thread.
std::mutex sTargetsLock;
// A bar has at most one entry, because SetTarget removes the old one before it adds the new.
std::multimap<const BView*, BScrollBar*> sTargets;

void
ForgetTarget(const BView* target, BScrollBar* bar)
{
	if (target == nullptr)
		return;
	std::lock_guard<std::mutex> guard(sTargetsLock);
	auto range = sTargets.equal_range(target);
	for (auto it = range.first; it != range.second; ++it) {
		// Other bars may share this target, so only the entry of this bar is erased, not the whole
		// key.
		if (it->second == bar) {
			sTargets.erase(it);
			return;
		}
	}
}

} // namespace

// Owns the timer thread of one arrow press: creating it starts the delay, deleting it stops and
// joins the thread. fLock guards fStop and fPending, which both threads use. The thread does not
// touch the bar itself but sends ticks through a messenger, so stepping happens where the bar
// handles its messages.
struct BScrollBar::ArrowRepeat {
	explicit ArrowRepeat(BMessenger target)
	{
		fThread = std::thread([this, target] {
			std::unique_lock<std::mutex> lock(fLock);
			auto wait = kRepeatDelay;
			while (!fStop) {
				// Waiting on the condition instead of sleeping lets the destructor end even the
				// first, long delay at once. The predicate also covers a stop set before the wait
				// began.
				if (fWake.wait_for(lock, wait, [this] { return fStop; }))
					break;
				wait = kRepeatInterval;
				// One tick waits in the window's queue at most.
				if (fPending)
					continue;
				fPending = true;
				BMessage tick(kRepeatTick);
				// The lock is dropped while sending, so that TickHandled and the destructor need
				// not wait for the send to finish.
				lock.unlock();
				target.SendMessage(&tick);
				lock.lock();
			}
		});
	}
	~ArrowRepeat()
	{
		{
			std::lock_guard<std::mutex> guard(fLock);
			fStop = true;
		}
		fWake.notify_all();
		// The thread uses this object's members, so it must have ended before they are destroyed.
		fThread.join();
	}
	void
	TickHandled()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fPending = false;
	}

	std::mutex fLock;
	std::condition_variable fWake;
	bool fStop = false;
	bool fPending = false;
	std::thread fThread;
};

BScrollBar::BScrollBar(
    BRect frame, const char* name, BView* target, float min, float max, orientation direction) :
    BView(frame, name,
        direction == B_VERTICAL ? (B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM)
                                : (B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM),
        B_WILL_DRAW | B_FRAME_EVENTS),
    fTarget(nullptr),
    fRepeat(nullptr),
    fOrientation(direction),
    fValue(0),
    fMin(std::min(min, max)),
    fMax(std::max(min, max)),
    fProportion(0),
    fSmallStep(1),
    fLargeStep(10),
    fPressedPart(kNoPart),
    fDragOffset(0),
    fSyncing(false)
{
	_InstallViewHook();
	// The value starts at 0 or at the limit nearest to it: a range of 10 to 50 starts at 10.
	fValue = std::clamp(0.0f, fMin, fMax);
	SetViewColor(B_TRANSPARENT_COLOR);
	SetTarget(target);
}

BScrollBar::~BScrollBar()
{
	_StopRepeat();
	ForgetTarget(fTarget, this);
	// The target may have been given another bar for this orientation since; that one must stay
	// registered.
	if (fTarget != nullptr && fTarget->ScrollBar(fOrientation) == this)
		fTarget->vn_SetScrollBar(fOrientation, nullptr);
}

void
BScrollBar::_InstallViewHook()
{
	static std::once_flag once;
	std::call_once(once, [] {
		BView::vn_SetScrollBarSync(
		    [](BScrollBar* bar, float value) { bar->vn_SyncFromTarget(value); });
		// A target that goes leaves its bars without one.
		vn_gui::SetViewGoneHook([](BView* view) {
			// The view is on its way out, so the bars' pointers are cleared without calling into
			// it. The entries are erased last, as the loop still walks them.
			std::lock_guard<std::mutex> guard(sTargetsLock);
			auto range = sTargets.equal_range(view);
			for (auto it = range.first; it != range.second; ++it)
				it->second->fTarget = nullptr;
			sTargets.erase(range.first, range.second);
		});
	});
}

void
BScrollBar::AttachedToWindow()
{
	BView::AttachedToWindow();
}

// #pragma mark - Value

void
BScrollBar::SetValue(float value)
{
	if (std::isnan(value))
		return;
	value = std::clamp(value, fMin, fMax);
	if (value == fValue)
		return;
	// Stored before ValueChanged runs, so that a sync coming back from the target with the same
	// value stops at the equality test above instead of going round again.
	fValue = value;
	Invalidate();
	ValueChanged(fValue);
}

float
BScrollBar::Value() const
{
	return fValue;
}

void
BScrollBar::ValueChanged(float newValue)
{
	// During a sync the target is already in place. A subclass that overrides this method without
	// calling it takes over the scrolling.
	if (fSyncing || fTarget == nullptr)
		return;
	BRect bounds = fTarget->Bounds();
	if (fOrientation == B_VERTICAL) {
		if (bounds.top != newValue)
			fTarget->ScrollTo(bounds.left, newValue);
	} else if (bounds.left != newValue)
		fTarget->ScrollTo(newValue, bounds.top);
}

void
BScrollBar::vn_SyncFromTarget(float value)
{
	// The target already is where it is; only the thumb follows (and
	// subclasses hear of the change through ValueChanged).
	fSyncing = true;
	// With fSyncing set, this still clamps, redraws and calls ValueChanged, but the default
	// ValueChanged leaves the target alone.
	SetValue(value);
	fSyncing = false;
}

void
BScrollBar::SetProportion(float proportion)
{
	if (std::isnan(proportion))
		proportion = 0;
	proportion = std::clamp(proportion, 0.0f, 1.0f);
	if (proportion == fProportion)
		return;
	fProportion = proportion;
	Invalidate();
}

float
BScrollBar::Proportion() const
{
	return fProportion;
}

void
BScrollBar::SetRange(float min, float max)
{
	if (std::isnan(min) || std::isnan(max))
		return;
	// A reversed range collapses to min here, whereas the constructor swaps the two limits.
	if (max < min)
		max = min;
	fMin = min;
	fMax = max;
	Invalidate();
	// Clamps the old value to the new limits and scrolls the target if it had to move: a value of
	// 80 in a new range of 0 to 50 becomes 50.
	SetValue(fValue);
}

void
BScrollBar::GetRange(float* min, float* max) const
{
	if (min != nullptr)
		*min = fMin;
	if (max != nullptr)
		*max = fMax;
}

void
BScrollBar::SetSteps(float smallStep, float largeStep)
{
	fSmallStep = std::max(0.0f, smallStep);
	fLargeStep = std::max(0.0f, largeStep);
}

void
BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != nullptr)
		*smallStep = fSmallStep;
	if (largeStep != nullptr)
		*largeStep = fLargeStep;
}

void
BScrollBar::SetTarget(BView* target)
{
	if (target == fTarget)
		return;
	ForgetTarget(fTarget, this);
	// The old target is released before fTarget changes, and only if it still names this bar.
	if (fTarget != nullptr && fTarget->ScrollBar(fOrientation) == this)
		fTarget->vn_SetScrollBar(fOrientation, nullptr);
	fTarget = target;
	if (fTarget != nullptr) {
		fTarget->vn_SetScrollBar(fOrientation, this);
		std::lock_guard<std::mutex> guard(sTargetsLock);
		sTargets.emplace(fTarget, this);
	}
}

void
BScrollBar::SetTarget(const char* targetName)
{
	// A name can be looked up only through the window, so before the bar is attached this call
	// leaves the target as it was.
	if (targetName == nullptr || Window() == nullptr)
		return;
	SetTarget(Window()->FindView(targetName));
}

BView*
BScrollBar::Target() const
{
	return fTarget;
}

orientation
BScrollBar::Orientation() const
{
	return fOrientation;
}

// #pragma mark - Geometry

bool
BScrollBar::_HasRange() const
{
	return fMax > fMin;
}

float
BScrollBar::_Along(BPoint point) const
{
	return fOrientation == B_VERTICAL ? point.y : point.x;
}

BRect
BScrollBar::_ArrowRect(bool forward) const
{
	BRect inner = Bounds().InsetByCopy(1, 1);
	if (fOrientation == B_VERTICAL) {
		// Arrows are square until the bar gets too short, then each takes half its length. Bounds
		// of (0, 0, 14, 100) give an inner height of 99 pixels and a size of 13, so the arrows
		// cover rows 1 to 13 and 87 to 99.
		float size = std::min(inner.Width() + 1, std::floor((inner.Height() + 1) / 2));
		if (forward)
			return BRect(inner.left, inner.bottom - size + 1, inner.right, inner.bottom);
		return BRect(inner.left, inner.top, inner.right, inner.top + size - 1);
	}
	float size = std::min(inner.Height() + 1, std::floor((inner.Width() + 1) / 2));
	if (forward)
		return BRect(inner.right - size + 1, inner.top, inner.right, inner.bottom);
	return BRect(inner.left, inner.top, inner.left + size - 1, inner.bottom);
}

BRect
BScrollBar::_TrackRect() const
{
	BRect back = _ArrowRect(false);
	BRect forward = _ArrowRect(true);
	BRect inner = Bounds().InsetByCopy(1, 1);
	// The track is what lies between the arrows, rows 14 to 86 in the example of _ArrowRect. When
	// the arrows use up the whole bar the result is invalid, and callers test for that.
	if (fOrientation == B_VERTICAL)
		return BRect(inner.left, back.bottom + 1, inner.right, forward.top - 1);
	return BRect(back.right + 1, inner.top, forward.left - 1, inner.bottom);
}

BRect
BScrollBar::_ThumbRect() const
{
	BRect track = _TrackRect();
	if (!_HasRange() || !track.IsValid())
		return BRect();
	float length = fOrientation == B_VERTICAL ? track.Height() + 1 : track.Width() + 1;
	float thumb = fProportion > 0 ? std::floor(length * fProportion) : kMinThumb;
	// The lower bound shrinks with the track, so that it never exceeds the upper one, which
	// std::clamp requires.
	thumb = std::clamp(thumb, std::min(kMinThumb, length), length);
	// The value is spread over the room the thumb leaves free. On a track of 73 pixels a
	// proportion of 0.25 gives a thumb of 18 and a room of 55; value 50 of 0 to 100 then lies at
	// offset 28.
	float offset = std::floor((length - thumb) * (fValue - fMin) / (fMax - fMin) + 0.5f);
	if (fOrientation == B_VERTICAL)
		return BRect(track.left, track.top + offset, track.right, track.top + offset + thumb - 1);
	return BRect(track.left + offset, track.top, track.left + offset + thumb - 1, track.bottom);
}

BScrollBar::Part
BScrollBar::_PartAt(BPoint where) const
{
	// The arrows take the bar's border around them too, so that a press at
	// the very end of the bar still hits one.
	BRect bounds = Bounds();
	BRect back = _ArrowRect(false);
	BRect forwardArrow = _ArrowRect(true);
	if (fOrientation == B_VERTICAL) {
		back.Set(bounds.left, bounds.top, bounds.right, back.bottom);
		forwardArrow.Set(bounds.left, forwardArrow.top, bounds.right, bounds.bottom);
	} else {
		back.Set(bounds.left, bounds.top, back.right, bounds.bottom);
		forwardArrow.Set(forwardArrow.left, bounds.top, bounds.right, bounds.bottom);
	}
	if (back.IsValid() && back.Contains(where))
		return kArrowBack;
	if (forwardArrow.IsValid() && forwardArrow.Contains(where))
		return kArrowForward;
	BRect thumb = _ThumbRect();
	// An empty range or a bar without a track has no thumb, so there is nothing to page towards
	// either.
	if (!thumb.IsValid())
		return kNoPart;
	if (thumb.Contains(where))
		return kThumb;
	if (!_TrackRect().Contains(where))
		return kNoPart;
	// The point is on the track but off the thumb, so one comparison with the thumb's start tells
	// the side.
	float along = _Along(where);
	float start = fOrientation == B_VERTICAL ? thumb.top : thumb.left;
	return along < start ? kPageBack : kPageForward;
}

// #pragma mark - Drawing

void
BScrollBar::_DrawArrow(BRect rect, bool forward, bool pressed)
{
	bool enabled = _HasRange();
	if (!rect.IsValid())
		return;
	SetHighColor(pressed ? ControlLook::Pressed() : ControlLook::Panel());
	FillRect(rect);
	if (pressed)
		ControlLook::DrawEdge(this, rect, ControlLook::Shadow(), ControlLook::Panel());
	else
		ControlLook::DrawEdge(this, rect, ControlLook::Light(), ControlLook::Shadow());

	// A solid triangle pointing along the bar, drawn row by row so that the
	// back arrow is the exact mirror image of the forward one: seven pixels
	// across and four along for the usual thickness.
	float across = fOrientation == B_VERTICAL ? rect.Width() + 1 : rect.Height() + 1;
	float length = fOrientation == B_VERTICAL ? rect.Height() + 1 : rect.Width() + 1;
	// The triangle has half + 1 rows and a base of 2 * half + 1 pixels; a 13-pixel arrow gives
	// half = 3.
	int32 half = std::max(int32(1), int32(std::floor((std::min(across, length) + 2) / 4)));
	// The centre across the bar, and the first row along it (from the end
	// the arrow points away from).
	float centre
	    = std::floor(((fOrientation == B_VERTICAL ? rect.left : rect.top) * 2 + across - 1) / 2);
	float offset = std::floor((length - (half + 1)) / 2);
	if (pressed) {
		centre += 1;
		offset += 1;
	}
	SetHighColor(enabled ? make_color(0, 0, 0) : ControlLook::Shadow());
	for (int32 row = 0; row <= half; row++) {
		// Row 0 is the base (widest), row half the tip.
		float spread = float(half - row);
		// The forward arrow counts its rows from the near edge and the back arrow from the far
		// edge, which makes them mirror images.
		float at = forward ? (fOrientation == B_VERTICAL ? rect.top : rect.left) + offset + row
		                   : (fOrientation == B_VERTICAL ? rect.bottom : rect.right) - offset - row;
		if (fOrientation == B_VERTICAL)
			StrokeLine(BPoint(centre - spread, at), BPoint(centre + spread, at));
		else
			StrokeLine(BPoint(at, centre - spread), BPoint(at, centre + spread));
	}
}

void
BScrollBar::Draw(BRect)
{
	BRect bounds = Bounds();
	SetHighColor(ControlLook::Shadow());
	StrokeRect(bounds);

	BRect track = _TrackRect();
	if (track.IsValid()) {
		SetHighColor(_HasRange() ? ControlLook::Pressed() : ControlLook::Panel());
		FillRect(track);
	}
	_DrawArrow(_ArrowRect(false), false, fPressedPart == kArrowBack);
	_DrawArrow(_ArrowRect(true), true, fPressedPart == kArrowForward);

	BRect thumb = _ThumbRect();
	if (!thumb.IsValid())
		return;
	SetHighColor(ControlLook::Panel());
	FillRect(thumb);
	ControlLook::DrawEdge(this, thumb, ControlLook::Light(), ControlLook::DarkShadow());
	ControlLook::DrawEdge(
	    this, thumb.InsetByCopy(1, 1), ControlLook::Panel(), ControlLook::Shadow());
	// Three grip lines in the middle of a thumb long enough for them.
	float length = fOrientation == B_VERTICAL ? thumb.Height() : thumb.Width();
	// Height() and Width() are one less than the pixels covered, so the grip needs a thumb of at
	// least 13 pixels.
	if (length < 12)
		return;
	// Room for three grips of two lines each, a dark one and a light one beside it.
	BeginLineArray(6);
	for (int32 i = -1; i <= 1; i++) {
		if (fOrientation == B_VERTICAL) {
			float y = std::floor((thumb.top + thumb.bottom) / 2) + i * 3;
			AddLine(BPoint(thumb.left + 3, y), BPoint(thumb.right - 4, y), ControlLook::Shadow());
			AddLine(BPoint(thumb.left + 4, y + 1), BPoint(thumb.right - 3, y + 1),
			    ControlLook::Light());
		} else {
			float x = std::floor((thumb.left + thumb.right) / 2) + i * 3;
			AddLine(BPoint(x, thumb.top + 3), BPoint(x, thumb.bottom - 4), ControlLook::Shadow());
			AddLine(BPoint(x + 1, thumb.top + 4), BPoint(x + 1, thumb.bottom - 3),
			    ControlLook::Light());
		}
	}
	EndLineArray();
}

void
BScrollBar::FrameResized(float, float)
{
	Invalidate();
}

// #pragma mark - Input

void
BScrollBar::MouseDown(BPoint where)
{
	Part part = _PartAt(where);
	if (part == kNoPart || !_HasRange())
		return;
	// Ends a repeat left over from an earlier press whose release did not arrive here.
	_StopRepeat();
	fPressedPart = part;
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS | B_NO_POINTER_HISTORY);
	switch (part) {
		case kArrowBack:
		case kArrowForward:
			_StepArrow();
			// The step calls ValueChanged, which can run other code; fRepeat must be null before
			// it is overwritten, or a running thread would be lost.
			_StopRepeat();
			fRepeat = new ArrowRepeat(BMessenger(this));
			break;
		case kPageBack:
			SetValue(fValue - fLargeStep);
			break;
		case kPageForward:
			SetValue(fValue + fLargeStep);
			break;
		case kThumb: {
			BRect thumb = _ThumbRect();
			// Remembers where on the thumb it was gripped, so that it does not jump to the pointer
			// on the first move.
			fDragOffset = _Along(where) - (fOrientation == B_VERTICAL ? thumb.top : thumb.left);
			break;
		}
		case kNoPart:
			break;
	}
	Invalidate();
}

void
BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fPressedPart != kThumb)
		return;
	BRect track = _TrackRect();
	BRect thumb = _ThumbRect();
	float trackLength = fOrientation == B_VERTICAL ? track.Height() + 1 : track.Width() + 1;
	float thumbLength = fOrientation == B_VERTICAL ? thumb.Height() + 1 : thumb.Width() + 1;
	float room = trackLength - thumbLength;
	// A thumb that fills the track cannot move, and the division below would be by zero.
	if (room <= 0)
		return;
	float start
	    = _Along(where) - fDragOffset - (fOrientation == B_VERTICAL ? track.top : track.left);
	// Reverses the offset in _ThumbRect. With that example, a thumb gripped 5 pixels from its
	// start and dragged to y = 58 gives start = 58 - 5 - 14 = 39, and 100 * 39 / 55 rounds to 71.
	// SetValue clamps a drag past either end.
	float value = fMin + (fMax - fMin) * start / room;
	SetValue(std::round(value));
}

void
BScrollBar::_StepArrow()
{
	if (fPressedPart == kArrowBack)
		SetValue(fValue - fSmallStep);
	else if (fPressedPart == kArrowForward)
		SetValue(fValue + fSmallStep);
}

void
BScrollBar::_StopRepeat()
{
	delete fRepeat;
	fRepeat = nullptr;
}

void
BScrollBar::MouseUp(BPoint)
{
	_StopRepeat();
	if (fPressedPart == kNoPart)
		return;
	fPressedPart = kNoPart;
	Invalidate();
}

void
BScrollBar::MessageReceived(BMessage* message)
{
	if (message->what == kRepeatTick) {
		// A tick may still be queued after its repeat was stopped; it must not step the bar.
		if (fRepeat == nullptr)
			return;
		// Lets the thread send its next tick. Without this call it would stay silent after the
		// first.
		fRepeat->TickHandled();
		// The arrow repeats only while the pointer stays on it.
		BPoint where;
		uint32 buttons;
		GetMouse(&where, &buttons, false);
		if (buttons == 0) {
			// The release went elsewhere (the bar was hidden or moved).
			_StopRepeat();
			fPressedPart = kNoPart;
			// When the pointer has only left the arrow, the repeat is kept, so stepping resumes
			// once it comes back with the button down.
			Invalidate();
		} else if (_PartAt(where) == fPressedPart)
			_StepArrow();
		return;
	}
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		float delta = message->GetFloat(
		    fOrientation == B_VERTICAL ? "be:wheel_delta_y" : "be:wheel_delta_x", 0);
		// A plain vertical wheel also moves a horizontal bar when there is no horizontal movement.
		if (delta == 0 && fOrientation == B_HORIZONTAL)
			delta = message->GetFloat("be:wheel_delta_y", 0);
		// One wheel unit counts as three arrow clicks: with a small step of 1, a delta of -1
		// lowers the value by 3.
		if (delta != 0 && _HasRange())
			SetValue(fValue + delta * fSmallStep * 3);
		return;
	}
	BView::MessageReceived(message);
}
