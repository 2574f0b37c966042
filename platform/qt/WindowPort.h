#pragma once

// WindowPort: a window's side towards the display (internal to the layer).
// It owns the backing store (an image at the screen's scale factor that
// every drawing call goes into), the region waiting to be redrawn, the
// painter set up for the view drawing now, and the display window (made
// when the window is first shown). Only the window's own thread (the GUI
// thread) calls it, with the window locked. No display types appear here;
// the Qt side is in WindowPort.cpp.

#include <memory>
#include <string>

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>
#include <Region.h>

class BMessage;
class BView;
class BWindow;
class QImage;
class QPainter;

namespace vn_gui {

class WindowWidget;

class WindowPort {
public:
	explicit WindowPort(BWindow* window);
	~WindowPort();

	// The display window.
	void Show();
	void Hide();
	/// Destroys the display window (the window quits).
	void Close();
	bool IsShown() const;
	void SetTitle(const char* title);
	/// Content area in screen coordinates.
	void SetFrame(BRect frame);
	void Activate();
	void SetAppearance(window_look look, window_feel feel, uint32 flags);
	/// The window this one is shown for (NULL: chosen when it shows).
	void SetOwner(BWindow* owner);
	/// The window it was last shown for (NULL when none or gone).
	BWindow* Owner() const;
	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	void Minimize(bool minimize);
	void CursorChanged(BView* view);
	/// Device pixels per window pixel.
	float ScaleFactor() const;

	// Redrawing.
	void Invalidate(BRect windowRect);
	bool HasPendingUpdate() const;
	/// Takes the region waiting to be redrawn (window coordinates).
	BRegion TakeDirty();
	/// The backing store now has the window's new size (contents kept).
	void Resized();
	/// Views moved, resized, shown or hidden: clipping must be recomputed.
	void GeometryChanged();
	void BeginUpdate(const BRegion& region);
	void EndUpdate();
	/// Prepares the erase and Draw() of view in the update region; false
	/// when nothing of the view is to be redrawn.
	bool BeginUpdateOf(BView* view, BRect windowRect);
	void EraseTo(rgb_color color);
	void SetDrawingInUpdate(BView* view, bool inUpdate);
	/// Prepares the painter for a drawing call of view; false when nothing
	/// can be drawn (no size, view hidden).
	bool BeginDrawing(BView* view);
	QPainter* Painter() const;
	/// Shows the backing store on the display.
	void Flush();

	// Test support and drags.
	bool SaveImage(const char* path, bool atDeviceScale);
	bool GetPixel(BPoint point, uint8* red, uint8* green, uint8* blue);
	WindowWidget* Widget() const;
	/// Whether anything was drawn since the last call (for off-screen ports).
	bool vn_TakeChanged();
	/// Replaces the backing store's pixels by image (off-screen ports).
	void vn_SetImage(const QImage& image);
	/// The backing store (the painter is ended first).
	const QImage& vn_Image();
	BWindow*
	Window() const
	{
		return fWindow;
	}

private:
	struct Impl;
	void _EnsureBacking();
	BWindow* _ChooseOwner() const;
	void _ApplyOwner();
	void _ConfigurePainter(BView* view);

	BWindow* fWindow;
	std::unique_ptr<Impl> fImpl;
};

} // namespace vn_gui
