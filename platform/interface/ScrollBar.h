#pragma once

// BScrollBar: scrolls its target view. The value runs from the range's
// minimum to its maximum and is the target's bounds origin along the bar's
// orientation; changing it (arrows, a drag of the thumb, a click in the
// track for a page, the wheel, SetValue) scrolls the target with ScrollTo,
// and a target scrolled by other means moves the thumb (the view tells its
// registered bars). The proportion (visible part / whole, 0..1) sizes the
// thumb. A bar whose range is empty draws without a thumb and does nothing.
// An arrow held down repeats its step after a short delay; the ticks come
// as messages from a small timer thread, so the window never blocks.

#include <View.h>

class BScrollBar : public BView {
public:
	BScrollBar(
	    BRect frame, const char* name, BView* target, float min, float max, orientation direction);
	virtual ~BScrollBar();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MessageReceived(BMessage* message) override;

	/// Sets the value (kept inside the range) and calls ValueChanged when it changed.
	void SetValue(float value);
	float Value() const;
	/// Called when the value changed; the default scrolls the target to it.
	virtual void ValueChanged(float newValue);
	/// The thumb's share of the track (0..1; 0 draws a small thumb).
	void SetProportion(float proportion);
	float Proportion() const;
	/// The value's limits; the value is moved inside them.
	void SetRange(float min, float max);
	void GetRange(float* min, float* max) const;
	/// The change of an arrow click (small) and of a page click (large).
	void SetSteps(float smallStep, float largeStep);
	void GetSteps(float* smallStep, float* largeStep) const;
	/// The view scrolled (NULL for none); the bar registers with it.
	void SetTarget(BView* target);
	/// The view of that name in the bar's window.
	void SetTarget(const char* targetName);
	BView* Target() const;
	orientation Orientation() const;

	/// Sets the value to where the target scrolled, without scrolling it back.
	void vn_SyncFromTarget(float value);

private:
	enum Part {
		kNoPart,
		kArrowBack,
		kArrowForward,
		kThumb,
		kPageBack,
		kPageForward,
	};

	BRect _ArrowRect(bool forward) const;
	BRect _TrackRect() const;
	BRect _ThumbRect() const;
	Part _PartAt(BPoint where) const;
	float _Along(BPoint point) const;
	bool _HasRange() const;
	void _DrawArrow(BRect rect, bool forward, bool pressed);
	void _StepArrow();
	void _StopRepeat();
	static void _InstallViewHook();

	/// Posts repeat ticks while an arrow is held (a thread of its own).
	struct ArrowRepeat;

	BView* fTarget;
	ArrowRepeat* fRepeat;
	orientation fOrientation;
	float fValue;
	float fMin;
	float fMax;
	float fProportion;
	float fSmallStep;
	float fLargeStep;
	Part fPressedPart;
	float fDragOffset;
	bool fSyncing;
};
