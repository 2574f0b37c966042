#pragma once

// BView: one rectangle of a window's view tree. A view has a frame in its
// parent's coordinates and bounds in its own (scrolling moves the bounds'
// origin), children drawn after it, flags and a resizing mode, and a drawing
// state (colours, pen, font, drawing mode). The tree and all hooks belong to
// the window's looper: call a view only with its window locked (the one GUI
// thread runs every window). Drawing calls go into the window's backing
// store at any time; Invalidate() schedules Draw() of the views concerned.

#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BBitmap;
class BCursor;
class BMessage;
class BPicture;
class BPolygon;
class BRegion;
class BScrollBar;
class BShape;
class BWindow;

namespace vn_gui {
struct ViewState;
class WindowPort;
class PictureRecorder;
}

/// Options for DrawBitmap (kept for the signature; filtering is always smooth).
enum {
	B_FILTER_BITMAP_BILINEAR = 0x00000100,
};

/// How BeginRectTracking moves its outline with the pointer.
enum {
	/// The whole rectangle moves with the pointer.
	B_TRACK_WHOLE_RECT = 0,
	/// The top left corner stays; the bottom right corner follows the pointer.
	B_TRACK_RECT_CORNER = 1,
};

class BView : public BHandler {
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	virtual ~BView();

	// Hooks.
	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();
	/// Draws the part of the bounds named by updateRect (already erased to the view colour).
	virtual void Draw(BRect updateRect);
	/// Called after the children drew (views with B_DRAW_ON_CHILDREN).
	virtual void DrawAfterChildren(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	/// transit is B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW or B_OUTSIDE_VIEW;
	/// dragMessage is the message being dragged over the view, or NULL.
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	/// Default: Tab moves the focus, other keys go on to the window.
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void KeyUp(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void Pulse();
	virtual void WindowActivated(bool active);
	virtual void TargetedByScrollView(BScrollBar* scrollBar);
	virtual void MessageReceived(BMessage* message);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	virtual void SetFlags(uint32 flags);
	virtual void SetResizingMode(uint32 mode);
	virtual void Show();
	virtual void Hide();
	virtual void ScrollTo(BPoint where);
	void
	ScrollTo(float x, float y)
	{
		ScrollTo(BPoint(x, y));
	}
	virtual void SetFont(const BFont* font, uint32 properties = B_FONT_ALL);
	virtual void SetViewColor(rgb_color color);
	void
	SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		SetViewColor(make_color(r, g, b, a));
	}
	virtual void SetHighColor(rgb_color color);
	void
	SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		SetHighColor(make_color(r, g, b, a));
	}
	virtual void SetLowColor(rgb_color color);
	void
	SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		SetLowColor(make_color(r, g, b, a));
	}
	virtual void SetDrawingMode(drawing_mode mode);
	virtual void SetPenSize(float size);

	// The tree.
	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	/// Removes this view from its parent (or its window's top level).
	bool RemoveSelf();
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* NextSibling() const;
	BView* PreviousSibling() const;
	/// The parent view; NULL for a view at the window's top level.
	BView* Parent() const;
	BWindow* Window() const;
	/// The descendant with that name (this view included), or NULL.
	BView* FindView(const char* name) const;
	void SetName(const char* name);

	// Geometry.
	BRect Frame() const;
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void
	MoveTo(float x, float y)
	{
		MoveTo(BPoint(x, y));
	}
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dw, float dh);
	void ScrollBy(float dx, float dy);
	uint32 ResizingMode() const;
	uint32 Flags() const;
	bool IsHidden() const;
	/// Whether the view is hidden because an ancestor (or the window) is.
	bool IsHidden(const BView* lookingFrom) const;
	void SetOrigin(BPoint origin);
	void
	SetOrigin(float x, float y)
	{
		SetOrigin(BPoint(x, y));
	}
	BPoint Origin() const;

	void ConvertToParent(BPoint* point) const;
	BPoint ConvertToParent(BPoint point) const;
	void ConvertFromParent(BPoint* point) const;
	BPoint ConvertFromParent(BPoint point) const;
	void ConvertToParent(BRect* rect) const;
	BRect ConvertToParent(BRect rect) const;
	void ConvertFromParent(BRect* rect) const;
	BRect ConvertFromParent(BRect rect) const;
	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;

	// Input.
	/// The pointer in this view's coordinates and the buttons held. With
	/// checkQueue, pending pointer messages of the window are taken from the
	/// queue first (so a tracking loop in MouseDown sees moves and the release).
	void GetMouse(BPoint* location, uint32* buttons, bool checkQueue = true);
	/// Keeps the pointer (or key) events coming to this view until the buttons are released.
	status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
	status_t SetEventMask(uint32 mask, uint32 options = 0);
	uint32 EventMask() const;
	bool IsFocus() const;
	/// Whether the view shows its focus mark: it has the focus and its
	/// window is the active one (an inactive window shows no focus).
	bool vn_ShowsFocus() const;
	/// Starts dragging a copy of message (the caller keeps the original); the
	/// view under the pointer at the release receives it in MessageReceived.
	void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = nullptr);
	void DragMessage(BMessage* message, BBitmap* image, BPoint offset, BHandler* replyTo = nullptr);
	void DragMessage(BMessage* message, BBitmap* image, drawing_mode mode, BPoint offset,
	    BHandler* replyTo = nullptr);
	/// Shows an outline of startRect (view coordinates) over the window that
	/// follows the pointer as how says, until EndRectTracking(). The outline
	/// is drawn over the window's contents and never changes the views' pixels.
	void BeginRectTracking(BRect startRect, uint32 how = B_TRACK_WHOLE_RECT);
	void EndRectTracking();
	void SetViewCursor(const BCursor* cursor, bool sync = true);
	/// The scroll bar registered for this view in that orientation, or NULL.
	BScrollBar* ScrollBar(orientation posture) const;

	// Drawing state.
	rgb_color ViewColor() const;
	rgb_color HighColor() const;
	rgb_color LowColor() const;
	drawing_mode DrawingMode() const;
	void SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc);
	void GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const;
	float PenSize() const;
	void SetLineMode(
	    cap_mode lineCap, join_mode lineJoin, float miterLimit = B_DEFAULT_MITER_LIMIT);
	void MovePenTo(BPoint point);
	void
	MovePenTo(float x, float y)
	{
		MovePenTo(BPoint(x, y));
	}
	void MovePenBy(float dx, float dy);
	BPoint PenLocation() const;
	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	void GetFontHeight(font_height* height) const;
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void PushState();
	void PopState();
	/// Limits drawing to region (in view coordinates); NULL lifts the limit.
	void ConstrainClippingRegion(BRegion* region);
	void GetClippingRegion(BRegion* region) const;

	// Drawing (into the window's backing store, at any time).
	void StrokeLine(BPoint toPoint, pattern p = B_SOLID_HIGH);
	void StrokeLine(BPoint start, BPoint end, pattern p = B_SOLID_HIGH);
	void StrokeRect(BRect rect, pattern p = B_SOLID_HIGH);
	void FillRect(BRect rect, pattern p = B_SOLID_HIGH);
	void FillRegion(BRegion* region, pattern p = B_SOLID_HIGH);
	void StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, pattern p = B_SOLID_HIGH);
	void FillEllipse(BPoint center, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, pattern p = B_SOLID_HIGH);
	/// Angles in degrees, counter-clockwise from the positive x axis.
	void StrokeArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
	    pattern p = B_SOLID_HIGH);
	void StrokeArc(BRect rect, float startAngle, float arcAngle, pattern p = B_SOLID_HIGH);
	void FillArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
	    pattern p = B_SOLID_HIGH);
	void FillArc(BRect rect, float startAngle, float arcAngle, pattern p = B_SOLID_HIGH);
	void StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p = B_SOLID_HIGH);
	void StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, BRect bounds, pattern p = B_SOLID_HIGH);
	void FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p = B_SOLID_HIGH);
	void FillTriangle(BPoint p1, BPoint p2, BPoint p3, BRect bounds, pattern p = B_SOLID_HIGH);
	void StrokePolygon(const BPolygon* polygon, bool closed = true, pattern p = B_SOLID_HIGH);
	void StrokePolygon(
	    const BPoint* points, int32 count, bool closed = true, pattern p = B_SOLID_HIGH);
	void FillPolygon(const BPolygon* polygon, pattern p = B_SOLID_HIGH);
	void FillPolygon(const BPoint* points, int32 count, pattern p = B_SOLID_HIGH);
	void InvertRect(BRect rect);
	/// Draws with the baseline's left end at the pen (or at point); the pen
	/// moves to the end of the string.
	void DrawString(const char* string, escapement_delta* delta = nullptr);
	void DrawString(const char* string, int32 length, escapement_delta* delta = nullptr);
	void DrawString(const char* string, BPoint point, escapement_delta* delta = nullptr);
	void DrawString(
	    const char* string, int32 length, BPoint point, escapement_delta* delta = nullptr);
	void DrawChar(char c);
	void DrawChar(char c, BPoint point);
	void DrawBitmap(const BBitmap* bitmap);
	void DrawBitmap(const BBitmap* bitmap, BPoint where);
	void DrawBitmap(const BBitmap* bitmap, BRect destRect);
	void DrawBitmap(const BBitmap* bitmap, BRect srcRect, BRect destRect);
	void DrawBitmapAsync(const BBitmap* bitmap);
	void DrawBitmapAsync(const BBitmap* bitmap, BPoint where);
	void DrawBitmapAsync(const BBitmap* bitmap, BRect destRect);
	void DrawBitmapAsync(const BBitmap* bitmap, BRect srcRect, BRect destRect);
	void DrawPicture(const BPicture* picture);
	void DrawPicture(const BPicture* picture, BPoint where);
	void DrawPictureAsync(const BPicture* picture);
	void DrawPictureAsync(const BPicture* picture, BPoint where);
	/// Records the following drawing calls into picture instead of drawing them.
	void BeginPicture(BPicture* picture);
	void AppendToPicture(BPicture* picture);
	BPicture* EndPicture();
	void BeginLineArray(int32 count);
	void AddLine(BPoint start, BPoint end, rgb_color color);
	void EndLineArray();
	/// Copies pixels of the view from src to dest (both in view coordinates).
	void CopyBits(BRect src, BRect dest);

	/// Schedules Draw() of the whole view (or of rect, in view coordinates).
	void Invalidate();
	void Invalidate(BRect rect);
	void Invalidate(const BRegion* region);
	/// Shows what was drawn so far.
	void Flush() const;
	void Sync() const;

	// Platform layer internals (for the window, scroll bars and tests).
	/// Called by a scroll bar targeting this view (NULL to unregister).
	void vn_SetScrollBar(orientation posture, BScrollBar* scrollBar);
	/// How ScrollTo keeps scroll bars in step (the scroll bar class sets it):
	/// called with each registered bar and the new bounds origin coordinate.
	static void vn_SetScrollBarSync(void (*sync)(BScrollBar* bar, float value));
	/// The frame in window coordinates (content area origin).
	BRect vn_FrameInWindow() const;
	/// The deepest visible descendant (or this view) containing point (view coordinates).
	BView* vn_ViewAt(BPoint point);
	/// Whether a picture is being recorded (drawing then goes to the picture).
	vn_gui::PictureRecorder*
	vn_Recorder() const
	{
		return fRecorder;
	}
	const vn_gui::ViewState&
	vn_State() const
	{
		return *fState;
	}

private:
	friend class BWindow;
	friend class vn_gui::WindowPort;

	void _Attach(BWindow* window);
	void _Detach();
	void _ParentResized(float dw, float dh);
	void _MovedOrResized(bool moved, bool resized, float oldWidth, float oldHeight);
	void _InvalidateInWindow(BRect windowRect);
	void _DrawTree(BRect windowUpdate);
	void _PulseTree();
	void _ActivateTree(bool active);
	BRect _VisibleInWindow() const;
	BPoint _OffsetInWindow() const;
	void _ConvertToWindow(BPoint* point) const;
	void _ConvertFromWindow(BPoint* point) const;
	/// Starts a drawing call; false when nothing can be drawn now.
	bool _BeginDrawing();
	BView* _RootView() const;
	void _NotifyStateChanged();

	BWindow* fWindow;
	BView* fParent;
	std::vector<BView*> fChildren;
	BRect fFrame;
	BPoint fBoundsOrigin;
	uint32 fResizingMode;
	uint32 fFlags;
	int32 fHiddenCount;
	rgb_color fViewColor;
	vn_gui::ViewState* fState;
	std::vector<vn_gui::ViewState*> fStateStack;
	uint32 fEventMask;
	uint32 fEventOptions;
	BScrollBar* fHorizontalBar;
	BScrollBar* fVerticalBar;
	vn_gui::PictureRecorder* fRecorder;
	struct LineArrayEntry {
		BPoint start;
		BPoint end;
		rgb_color color;
	};
	std::vector<LineArrayEntry>* fLineArray;
	const BCursor* fCursor;
	uint32 fStateSerial;
};
