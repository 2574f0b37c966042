/*
 * Gives a BWindow its place on a Qt display: pixels live in an image, and a WindowWidget carries
 * the native window. BeginDrawing() opens or reuses one painter on the image and sets its clip and
 * translation for a view, callers draw through Painter(), and Flush() ends the painter and asks
 * the widget to repaint. Redraw work gathers in a dirty region that TakeDirty() hands over;
 * BeginUpdate(), BeginUpdateOf() and EndUpdate() bracket its repainting. The clip serial ties
 * these together: whatever may change a clip raises it, and the next BeginDrawing() then sets the
 * painter up again. Most widget changes pass through OnDisplay(), so they run on the display's
 * thread.
 */
#include "WindowPort.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cmath>

#include <Cursor.h>
#include <GuiPrivate.h>
#include <View.h>
#include <ViewState.h>
#include <Window.h>

#include "WindowWidget.h"
#include "X11WindowHints.h"

namespace vn_gui {

namespace {

	// Dots per metre for 72 dots per inch: a font point is one window pixel.
	const int kDotsPerMeter72 = qRound(72 / 0.0254);

	// False also while no application object exists; OnDisplay() then takes its queued path.
	bool
	OnDisplayThread()
	{
		QCoreApplication* app = QCoreApplication::instance();
		return app != nullptr && QThread::currentThread() == app->thread();
	}

	// Runs f on the display's thread: at once when called there, queued otherwise.
	template <typename F>
	void
	OnDisplay(QObject* context, F f)
	{
		// Qt discards a queued call whose context is destroyed first, so an f that uses only the
		// widget given as context does not run on a deleted one.
		if (OnDisplayThread())
			f();
		else if (context != nullptr)
			QMetaObject::invokeMethod(context, f, Qt::QueuedConnection);
	}

	QRegion
	ToQRegion(const BRegion& region)
	{
		QRegion result;
		for (int32 i = 0; i < region.CountRects(); i++) {
			BRect r = region.RectAt(i);
			// BRect edges are inclusive: left 0 and right 9 give Width() 9 but cover 10 pixels,
			// hence the + 1 here and wherever a frame becomes a Qt size.
			result += QRect(int(r.left), int(r.top), int(r.Width()) + 1, int(r.Height()) + 1);
		}
		return result;
	}

	// A borderless window that floats over every other (an open menu) is a
	// pop-up: no taskbar entry, and it never takes the activation from the
	// window it belongs to (that window keeps the keys and passes them on).
	bool
	IsPopUp(window_look look, window_feel feel)
	{
		return look == B_NO_BORDER_WINDOW_LOOK && feel == B_FLOATING_ALL_WINDOW_FEEL;
	}

	bool
	TakesActivation(QWidget* widget)
	{
		// SetAppearance() sets this flag for pop-ups, so Show() and Activate() leave the
		// activation where it is for them.
		return !widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
	}

	// A window that belongs to another one: modal, floating, or one that
	// cannot be minimized on its own (a dialog).
	bool
	IsSecondary(BWindow* window)
	{
		// Pop-ups leave before the tests below, so neither their feel nor their flags can make
		// them secondary.
		if (IsPopUp(window->Look(), window->Feel()))
			return false;
		return window->IsModal() || window->IsFloating() || window->Look() == B_MODAL_WINDOW_LOOK
		    || window->Look() == B_FLOATING_WINDOW_LOOK
		    || (window->Flags() & B_NOT_MINIMIZABLE) != 0;
	}

	// What the title bar shows: the title, or the program's name for a
	// window without one (an alert).
	QString
	ShownTitle(const char* title)
	{
		if (title != nullptr && title[0] != '\0')
			return QString::fromUtf8(title);
		return QString::fromStdString(ProgramDisplayName());
	}

} // namespace

// Members are destroyed in reverse order, so the painter goes before the image it draws into; keep
// image declared first.
struct WindowPort::Impl {
	// Sized in device pixels but tagged with the scale, so painters on it work in window
	// coordinates.
	QImage image;
	qreal scale = 1;
	QPainter painter;
	BView* painterView = nullptr;
	// The view's state serial and the clip serial that the painter was last set up for; a mismatch
	// with either makes BeginDrawing() configure it again.
	uint32 painterSerial = 0;
	uint32 painterClipSerial = 0;
	uint32 clipSerial = 1;
	BRegion dirty;
	bool inUpdate = false;
	BRegion updateRegion;
	// The one view that is clipped to updateRegion while inUpdate is set; other views keep their
	// ordinary clip.
	BView* updateView = nullptr;
	// Drawn to since the last Flush(). The flag below is separate and lasts until vn_TakeChanged()
	// reads it.
	bool drawn = false;
	bool changed = false;
	WindowWidget* widget = nullptr;
	// What was asked for, not what the screen shows: it is set before the widget exists and while
	// a Show() is still queued.
	bool shown = false;
	// The window asked for (explicit) and the one shown for.
	BWindow* owner = nullptr;
	BWindow* shownFor = nullptr;
	float minWidth = 0, maxWidth = 32768, minHeight = 0, maxHeight = 32768;

	// Needed before the image is replaced, handed out or painted by another painter. Ending drops
	// the clip and transform, so painterView is cleared to force a new setup.
	void
	EndPainter()
	{
		if (painter.isActive())
			painter.end();
		painterView = nullptr;
	}
};

// No widget is made here. The first Show() on the display's thread creates it and reads title,
// look, feel, flags and frame from the window, which is why the setters may return early until
// then.
WindowPort::WindowPort(BWindow* window) :
    fWindow(window),
    fImpl(new Impl)
{
	EnsureDisplay();
}

WindowPort::~WindowPort()
{
	fImpl->EndPainter();
	Close();
}

WindowWidget*
WindowPort::Widget() const
{
	return fImpl->widget;
}

// Uses the native window's own ratio once there is one, else the primary screen's. The value can
// therefore change after the first showing; _EnsureBacking() compares it on each call.
float
WindowPort::ScaleFactor() const
{
	if (fImpl->widget != nullptr && fImpl->widget->windowHandle() != nullptr)
		return float(fImpl->widget->windowHandle()->devicePixelRatio());
	if (QScreen* screen = QGuiApplication::primaryScreen())
		return float(screen->devicePixelRatio());
	return 1;
}

void
WindowPort::Show()
{
	// Set before queuing, so that a Hide() or Close() arriving in between cancels the queued
	// request.
	fImpl->shown = true;
	if (!OnDisplayThread()) {
		// Windows are shown from the GUI thread; a request from elsewhere is queued.
		BWindow* window = fWindow;
		QMetaObject::invokeMethod(
			qApp,
			[this, window] {
				// The alive test comes first, so fImpl is read only if the window still exists
				// when the queue gets here.
				if (IsWindowAlive(window) && fImpl->shown)
					Show();
			},
			Qt::QueuedConnection);
		return;
	}
	BWindow* owner = _ChooseOwner();
	bool ownerChanged = owner != fImpl->shownFor;
	// Must precede SetAppearance(), which picks the dialog type when this is set.
	fImpl->shownFor = owner;
	if (fImpl->widget == nullptr) {
		fImpl->widget = new WindowWidget(this, fWindow);
		fImpl->widget->setWindowTitle(ShownTitle(fWindow->Title()));
		SetAppearance(fWindow->Look(), fWindow->Feel(), fWindow->Flags());
		BRect frame = fWindow->Frame();
		fImpl->widget->setGeometry(
		    int(frame.left), int(frame.top), int(frame.Width()) + 1, int(frame.Height()) + 1);
	} else if (ownerChanged) {
		SetAppearance(fWindow->Look(), fWindow->Feel(), fWindow->Flags());
	}
	// Comes after the appearance, since new window flags can replace the native window, and before
	// show(), since the taskbar hint is read at mapping.
	_ApplyOwner();
	_EnsureBacking();
	fImpl->widget->show();
	if (QGuiApplication::platformName() != QLatin1String("offscreen"))
		fImpl->widget->raise();
	if (TakesActivation(fImpl->widget))
		fImpl->widget->activateWindow();
}

void
WindowPort::Hide()
{
	fImpl->shown = false;
	WindowWidget* widget = fImpl->widget;
	if (widget == nullptr)
		return;
	OnDisplay(widget, [widget] { widget->hide(); });
}

// Clears the pointer first, so later calls find no widget, then detaches the widget from this port
// before it goes. Off the display's thread deletion is left to the event loop, as widgets may only
// be destroyed on the GUI thread. A second call, such as the destructor's, ends at the null test.
void
WindowPort::Close()
{
	WindowWidget* widget = fImpl->widget;
	fImpl->widget = nullptr;
	fImpl->shown = false;
	if (widget == nullptr)
		return;
	widget->Detach();
	if (OnDisplayThread()) {
		widget->hide();
		delete widget;
	} else
		widget->deleteLater();
}

bool
WindowPort::IsShown() const
{
	return fImpl->shown;
}

void
WindowPort::SetTitle(const char* title)
{
	WindowWidget* widget = fImpl->widget;
	if (widget == nullptr)
		return;
	// Converted to a QString now, because the caller's characters may be gone when a queued call
	// runs.
	QString text = ShownTitle(title);
	OnDisplay(widget, [widget, text] { widget->setWindowTitle(text); });
}

void
WindowPort::SetFrame(BRect frame)
{
	WindowWidget* widget = fImpl->widget;
	if (widget == nullptr)
		return;
	QRect geometry(
	    int(frame.left), int(frame.top), int(frame.Width()) + 1, int(frame.Height()) + 1);
	OnDisplay(widget, [widget, geometry] {
		if (widget->geometry() != geometry)
			widget->setGeometry(geometry);
	});
}

void
WindowPort::Activate()
{
	WindowWidget* widget = fImpl->widget;
	if (widget == nullptr)
		return;
	OnDisplay(widget, [widget] {
		if (QGuiApplication::platformName() != QLatin1String("offscreen"))
			widget->raise();
		if (TakesActivation(widget))
			widget->activateWindow();
	});
}

// Only stored; the next Show() takes it into account.
void
WindowPort::SetOwner(BWindow* owner)
{
	fImpl->owner = owner;
}

// The stored pointer may outlive its window, so it is checked against the living windows before it
// is returned.
BWindow*
WindowPort::Owner() const
{
	BWindow* owner = fImpl->shownFor;
	return owner != nullptr && IsWindowAlive(owner) ? owner : nullptr;
}

// An owner set explicitly wins, even for a window that is not secondary. Without one, a secondary
// window takes the window whose widget is active, and others get none.
BWindow*
WindowPort::_ChooseOwner() const
{
	// The alive test stands before any use of the pointer. A window without a widget cannot be an
	// owner, so Show() the owner first.
	auto usable = [this](BWindow* window) {
		return window != nullptr && window != fWindow && IsWindowAlive(window)
		    && window->vn_Port() != nullptr && window->vn_Port()->Widget() != nullptr
		    && !IsPopUp(window->Look(), window->Feel());
	};
	if (usable(fImpl->owner))
		return fImpl->owner;
	if (!IsSecondary(fWindow))
		return nullptr;
	QWidget* active = QApplication::activeWindow();
	// With no active widget the loop finds nothing, because usable() rejects windows whose widget
	// is null.
	for (BWindow* window : AllWindows()) {
		if (usable(window) && window->vn_Port()->Widget() == active)
			return window;
	}
	return nullptr;
}

void
WindowPort::_ApplyOwner()
{
	WindowWidget* widget = fImpl->widget;
	BWindow* owner = Owner();
	WindowWidget* ownerWidget = owner != nullptr ? owner->vn_Port()->Widget() : nullptr;
	if (widget == nullptr)
		return;
	// The native windows exist from here on; the display keeps this one
	// above its owner (an X window manager hears of it as WM_TRANSIENT_FOR).
	QWindow* handle = widget->windowHandle();
	if (handle == nullptr) {
		// winId() makes Qt create the native window; before that windowHandle() can be null.
		widget->winId();
		handle = widget->windowHandle();
	}
	QWindow* parent = nullptr;
	if (ownerWidget != nullptr) {
		ownerWidget->winId();
		parent = ownerWidget->windowHandle();
	}
	// A null parent is passed on too, which removes an earlier owner.
	if (handle != nullptr && handle->transientParent() != parent)
		handle->setTransientParent(parent);
	// Not a program of its own: no taskbar entry (read when it is mapped).
	if (!widget->isVisible())
		SetX11SkipTaskbar(widget, parent != nullptr);
}

// Turns look, feel and flags into Qt window flags, modality, size limits and X11 functions. Show()
// and SetSizeLimits() call it again with unchanged values, so the flags are replaced only when
// they differ.
void
WindowPort::SetAppearance(window_look look, window_feel feel, uint32 flags)
{
	WindowWidget* widget = fImpl->widget;
	if (widget == nullptr)
		return;
	OnDisplay(widget, [this, widget, look, feel, flags] {
		// A window shown for another one is a dialog to the window manager.
		Qt::WindowFlags qtFlags = fImpl->shownFor != nullptr ? Qt::Dialog : Qt::Window;
		switch (look) {
			case B_MODAL_WINDOW_LOOK:
				qtFlags = Qt::Dialog;
				break;
			case B_FLOATING_WINDOW_LOOK:
				qtFlags = Qt::Tool;
				break;
			case B_BORDERED_WINDOW_LOOK:
			case B_NO_BORDER_WINDOW_LOOK:
				qtFlags = Qt::Window | Qt::FramelessWindowHint;
				break;
			default:
				break;
		}
		if (look != B_BORDERED_WINDOW_LOOK && look != B_NO_BORDER_WINDOW_LOOK) {
			// With CustomizeWindowHint Qt adds no default buttons, so each must be asked for. A
			// titled window with only B_NOT_ZOOMABLE gets close and minimize but no maximize.
			qtFlags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
			if ((flags & B_NOT_CLOSABLE) == 0)
				qtFlags |= Qt::WindowCloseButtonHint;
			if ((flags & B_NOT_MINIMIZABLE) == 0 && look != B_MODAL_WINDOW_LOOK)
				qtFlags |= Qt::WindowMinimizeButtonHint;
			if ((flags & B_NOT_ZOOMABLE) == 0 && (flags & B_NOT_RESIZABLE) == 0
			    && look != B_MODAL_WINDOW_LOOK)
				qtFlags |= Qt::WindowMaximizeButtonHint;
		}
		if (feel == B_FLOATING_ALL_WINDOW_FEEL || feel == B_MODAL_ALL_WINDOW_FEEL)
			qtFlags |= Qt::WindowStaysOnTopHint;
		if (IsPopUp(look, feel)) {
			// A tool tip's type: no grab (the menus track the pointer
			// themselves), no taskbar entry, never activated.
			qtFlags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
			    | Qt::WindowDoesNotAcceptFocus;
			widget->setAttribute(Qt::WA_ShowWithoutActivating);
		}
		// Read before setWindowFlags(), which hides the widget; the show() further down brings it
		// back.
		bool visible = widget->isVisible();
		bool recreated = widget->windowFlags() != qtFlags;
		if (recreated)
			widget->setWindowFlags(qtFlags);
		bool modal = feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_SUBSET_WINDOW_FEEL
		    || feel == B_MODAL_ALL_WINDOW_FEEL;
		// All three modal feels, the subset one included, block the whole application's other
		// windows.
		widget->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
		BRect frame = fWindow->Frame();
		QSize size(int(frame.Width()) + 1, int(frame.Height()) + 1);
		if ((flags & B_NOT_RESIZABLE) != 0)
			widget->setFixedSize(size);
		else {
			// Limits are BRect-style extents: a minWidth of 99 means 100 pixels. Setting one of
			// the axis flags pins that axis by making minimum and maximum equal to the current
			// size.
			int minW = int(fImpl->minWidth) + 1;
			int minH = int(fImpl->minHeight) + 1;
			int maxW = std::min(int(fImpl->maxWidth) + 1, QWIDGETSIZE_MAX);
			int maxH = std::min(int(fImpl->maxHeight) + 1, QWIDGETSIZE_MAX);
			if ((flags & B_NOT_H_RESIZABLE) != 0)
				minW = maxW = size.width();
			if ((flags & B_NOT_V_RESIZABLE) != 0)
				minH = maxH = size.height();
			widget->setMinimumSize(minW, minH);
			widget->setMaximumSize(maxW, maxH);
		}
		// New flags can cost the native window and its transient parent, so the owner is attached
		// again before the window reappears.
		if (recreated)
			_ApplyOwner();
		if (visible && !widget->isVisible())
			widget->show();
		if (look != B_BORDERED_WINDOW_LOOK && look != B_NO_BORDER_WINDOW_LOOK) {
			// Exactly the buttons and functions the flags allow, also for a
			// window that offers none of close, minimize and maximize.
			WindowFunctions functions;
			functions.closable = (flags & B_NOT_CLOSABLE) == 0;
			functions.minimizable = (flags & B_NOT_MINIMIZABLE) == 0 && look != B_MODAL_WINDOW_LOOK;
			functions.zoomable = (flags & B_NOT_ZOOMABLE) == 0 && (flags & B_NOT_RESIZABLE) == 0
			    && look != B_MODAL_WINDOW_LOOK;
			// One blocked axis still leaves the window resizable, with the size limits holding
			// that axis; only both together, or B_NOT_RESIZABLE, take the function away.
			functions.resizable = (flags & B_NOT_RESIZABLE) == 0
			    && (flags & (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE))
			        != (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE);
			SetX11WindowFunctions(widget, functions);
		}
	});
}

// The limits are kept even without a widget, and the SetAppearance() call in Show() applies them
// on creation.
void
WindowPort::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	fImpl->minWidth = minWidth;
	fImpl->maxWidth = maxWidth;
	fImpl->minHeight = minHeight;
	fImpl->maxHeight = maxHeight;
	SetAppearance(fWindow->Look(), fWindow->Feel(), fWindow->Flags());
}

void
WindowPort::Minimize(bool minimize)
{
	WindowWidget* widget = fImpl->widget;
	if (widget == nullptr)
		return;
	OnDisplay(widget, [widget, minimize] {
		if (minimize)
			widget->showMinimized();
		else
			widget->showNormal();
	});
}

// Does nothing off the display's thread; the request is not queued. Cursor ids without a case
// below show the arrow.
void
WindowPort::CursorChanged(BView* view)
{
	WindowWidget* widget = fImpl->widget;
	if (widget == nullptr || !OnDisplayThread())
		return;
	// The pointer takes the shape of the innermost view under it that has one.
	const BCursor* cursor = nullptr;
	for (BView* v = view; v != nullptr && cursor == nullptr; v = v->fParent)
		cursor = v->fCursor;
	Qt::CursorShape shape = Qt::ArrowCursor;
	if (cursor != nullptr) {
		switch (cursor->vn_Id()) {
			case B_CURSOR_ID_I_BEAM:
				shape = Qt::IBeamCursor;
				break;
			case B_CURSOR_ID_CROSS_HAIR:
				shape = Qt::CrossCursor;
				break;
			case B_CURSOR_ID_FOLLOW_LINK:
				shape = Qt::PointingHandCursor;
				break;
			case B_CURSOR_ID_GRAB:
				shape = Qt::OpenHandCursor;
				break;
			case B_CURSOR_ID_GRABBING:
				shape = Qt::ClosedHandCursor;
				break;
			case B_CURSOR_ID_MOVE:
				shape = Qt::SizeAllCursor;
				break;
			case B_CURSOR_ID_NOT_ALLOWED:
				shape = Qt::ForbiddenCursor;
				break;
			case B_CURSOR_ID_PROGRESS:
				shape = Qt::BusyCursor;
				break;
			case B_CURSOR_ID_RESIZE_EAST_WEST:
				shape = Qt::SizeHorCursor;
				break;
			case B_CURSOR_ID_RESIZE_NORTH_SOUTH:
				shape = Qt::SizeVerCursor;
				break;
			case B_CURSOR_ID_NO_CURSOR:
				shape = Qt::BlankCursor;
				break;
			default:
				break;
		}
	}
	if (widget->cursor().shape() != shape)
		widget->setCursor(shape);
}

// #pragma mark - Backing store

void
WindowPort::_EnsureBacking()
{
	// Rounds up so that a partly covered device pixel is kept: 101 window pixels at scale 1.25 are
	// 126.25, stored as 127.
	BRect frame = fWindow->Frame();
	qreal scale = ScaleFactor();
	QSize size(
	    int(std::ceil((frame.Width() + 1) * scale)), int(std::ceil((frame.Height() + 1) * scale)));
	// An image with a zero side is null and cannot be painted on, so at least one pixel is kept.
	if (size.width() < 1)
		size.setWidth(1);
	if (size.height() < 1)
		size.setHeight(1);
	// The usual way out, which keeps the call cheap for each BeginDrawing() and leaves a running
	// painter alone.
	if (fImpl->image.size() == size && fImpl->scale == scale)
		return;
	// The painter must let go of the old image before it is replaced below.
	fImpl->EndPainter();
	QImage image(size, QImage::Format_ARGB32_Premultiplied);
	image.setDotsPerMeterX(kDotsPerMeter72);
	image.setDotsPerMeterY(kDotsPerMeter72);
	rgb_color fill = ui_color(B_PANEL_BACKGROUND_COLOR);
	image.fill(QColor(fill.red, fill.green, fill.blue));
	image.setDevicePixelRatio(scale);
	if (!fImpl->image.isNull()) {
		// Keep what was drawn; the views redraw the rest.
		QPainter copy(&image);
		// Both images carry their own scale, so the old content keeps its window size even when
		// the scale has changed.
		copy.drawImage(QPointF(0, 0), fImpl->image);
	}
	// Worked out before the old image and scale are overwritten. After a scale change the copy is
	// only a stretched stand-by, so the whole window is marked dirty; a first allocation is not
	// counted.
	bool rescaled = fImpl->scale != scale && !fImpl->image.isNull();
	fImpl->image = image;
	fImpl->scale = scale;
	fImpl->clipSerial++;
	if (rescaled)
		Invalidate(fWindow->Bounds());
}

// Only records the area, cut to the window's bounds; an invalid rectangle is ignored. Repainting
// waits until someone takes the region.
void
WindowPort::Invalidate(BRect windowRect)
{
	if (!windowRect.IsValid())
		return;
	fImpl->dirty.Include(windowRect & fWindow->Bounds());
}

bool
WindowPort::HasPendingUpdate() const
{
	return fImpl->dirty.CountRects() > 0;
}

BRegion
WindowPort::TakeDirty()
{
	// Copied and emptied before the caller repaints, so areas invalidated during that repaint wait
	// for the next round.
	BRegion dirty = fImpl->dirty;
	fImpl->dirty.MakeEmpty();
	return dirty;
}

void
WindowPort::Resized()
{
	_EnsureBacking();
	fImpl->clipSerial++;
}

void
WindowPort::GeometryChanged()
{
	// The painter's clip and translation are derived from view positions, so a moved view needs a
	// new setup although the image is unchanged.
	fImpl->clipSerial++;
}

void
WindowPort::BeginUpdate(const BRegion& region)
{
	_EnsureBacking();
	fImpl->inUpdate = true;
	fImpl->updateRegion = region;
	fImpl->clipSerial++;
}

void
WindowPort::EndUpdate()
{
	fImpl->inUpdate = false;
	fImpl->updateRegion.MakeEmpty();
	fImpl->updateView = nullptr;
	fImpl->clipSerial++;
}

// Returns false outside an update, when the rectangle misses the update region, or when
// BeginDrawing() refuses the view. Otherwise the painter is ready and clipped to the update
// region.
bool
WindowPort::BeginUpdateOf(BView* view, BRect windowRect)
{
	if (!fImpl->inUpdate || !windowRect.IsValid() || !fImpl->updateRegion.Intersects(windowRect))
		return false;
	fImpl->updateView = view;
	fImpl->clipSerial++;
	return BeginDrawing(view);
}

// Switches a view between the update clip and its ordinary one. The serial rises only on a real
// change, so repeated calls cost no new painter setup.
void
WindowPort::SetDrawingInUpdate(BView* view, bool inUpdate)
{
	BView* wanted = inUpdate ? view : nullptr;
	if (fImpl->updateView != wanted) {
		fImpl->updateView = wanted;
		fImpl->clipSerial++;
	}
}

void
WindowPort::EraseTo(rgb_color color)
{
	if (!fImpl->painter.isActive())
		return;
	QPainter& p = fImpl->painter;
	p.save();
	// Resetting the transform leaves the clip in force, so only the configured view's area is
	// filled. The rectangle is counted in device pixels and so covers the window at scales of 1
	// and above.
	p.resetTransform();
	p.setCompositionMode(QPainter::CompositionMode_Source);
	p.fillRect(QRectF(0, 0, fImpl->image.width(), fImpl->image.height()),
	    QColor(color.red, color.green, color.blue));
	p.restore();
	fImpl->drawn = true;
}

// Must return true before Painter() is used. The painter stays open across calls and is configured
// again only when the view, its state serial or the clip serial differs from the last setup.
bool
WindowPort::BeginDrawing(BView* view)
{
	if (view == nullptr || view->IsHidden(nullptr))
		return false;
	_EnsureBacking();
	Impl& d = *fImpl;
	if (!d.painter.isActive()) {
		if (!d.painter.begin(&d.image))
			return false;
		d.painterView = nullptr;
	}
	if (d.painterView != view || d.painterSerial != view->fStateSerial
	    || d.painterClipSerial != d.clipSerial)
		_ConfigurePainter(view);
	d.drawn = true;
	d.changed = true;
	return true;
}

void
WindowPort::_ConfigurePainter(BView* view)
{
	Impl& d = *fImpl;
	QPainter& p = d.painter;
	BRect visible = view->_VisibleInWindow();
	BRegion clip;
	// The update clip does not leave out the children, unlike the ordinary clip below.
	if (d.inUpdate && d.updateView == view) {
		clip = d.updateRegion;
		BRegion visibleRegion(visible);
		clip.IntersectWith(&visibleRegion);
	} else {
		clip.Set(visible);
		// Outside Draw() a view does not draw over its children.
		if ((view->Flags() & B_DRAW_ON_CHILDREN) == 0) {
			for (int32 i = 0; i < view->CountChildren(); i++) {
				BView* child = view->ChildAt(i);
				if (child->fHiddenCount == 0)
					clip.Exclude(child->vn_FrameInWindow());
			}
		}
	}
	// For a view at (20, 30) with origin (5, 0) the offset is (25, 30): drawing at (0, 0) lands
	// there, and a clipping rectangle from (0, 0) to (9, 9) becomes (25, 30) to (34, 39).
	BPoint offset = view->_OffsetInWindow() + view->fState->origin;
	if (view->fState->hasClipping) {
		BRegion constrained = view->fState->clipping;
		constrained.OffsetBy(offset.x, offset.y);
		clip.IntersectWith(&constrained);
	}
	// The clip is in window coordinates, so it must be set with no transform active; the
	// translation follows only afterwards.
	p.resetTransform();
	// An empty rectangle is set explicitly, so that a fully covered view draws nothing.
	if (clip.CountRects() == 0)
		p.setClipRect(QRect(0, 0, 0, 0));
	else
		p.setClipRegion(ToQRegion(clip));
	p.setTransform(QTransform::fromTranslate(offset.x, offset.y));
	p.setRenderHint(QPainter::Antialiasing, false);
	p.setRenderHint(QPainter::TextAntialiasing, true);
	p.setRenderHint(QPainter::SmoothPixmapTransform, true);
	d.painterView = view;
	d.painterSerial = view->fStateSerial;
	d.painterClipSerial = d.clipSerial;
}

// Stays owned by the port and is inactive after Flush(), so fetch it only between a successful
// BeginDrawing() and the flush.
QPainter*
WindowPort::Painter() const
{
	return &fImpl->painter;
}

void
WindowPort::Flush()
{
	// Ended even when nothing was drawn, so the image is free to be read. The update() below only
	// schedules a repaint, and Qt merges several into one.
	fImpl->EndPainter();
	if (!fImpl->drawn)
		return;
	fImpl->drawn = false;
	WindowWidget* widget = fImpl->widget;
	if (widget != nullptr)
		OnDisplay(widget, [widget] { widget->update(); });
}

bool
WindowPort::vn_TakeChanged()
{
	bool changed = fImpl->changed;
	fImpl->changed = false;
	return changed;
}

// Stretches the given image over the whole window, replacing what was there, alpha included.
// Leaves the drawn and changed flags as they are.
void
WindowPort::vn_SetImage(const QImage& image)
{
	_EnsureBacking();
	fImpl->EndPainter();
	QPainter p(&fImpl->image);
	p.setCompositionMode(QPainter::CompositionMode_Source);
	p.drawImage(
	    QRectF(0, 0, fImpl->image.width() / fImpl->scale, fImpl->image.height() / fImpl->scale),
	    image);
}

const QImage&
WindowPort::vn_Image()
{
	// Drawing in progress is ended first, so the next BeginDrawing() has to set the painter up
	// again. The reference is to the live image, which later drawing changes.
	fImpl->EndPainter();
	_EnsureBacking();
	return fImpl->image;
}

bool
WindowPort::SaveImage(const char* path, bool atDeviceScale)
{
	if (path == nullptr)
		return false;
	QImage image = vn_Image();
	// A 200 by 100 window at scale 2 is held as 400 by 200 and saved as 200 by 100, unless the
	// device scale is asked for.
	if (!atDeviceScale && fImpl->scale != 1) {
		BRect bounds = fWindow->Bounds();
		image = image.scaled(int(bounds.Width()) + 1, int(bounds.Height()) + 1,
		    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
	}
	// Acts on the local copy only; the port's image keeps its scale.
	image.setDevicePixelRatio(1);
	return image.convertToFormat(QImage::Format_RGB32).save(QString::fromUtf8(path), "PNG");
}

bool
WindowPort::GetPixel(BPoint point, uint8* red, uint8* green, uint8* blue)
{
	const QImage& image = vn_Image();
	// Samples the middle of the window pixel: x 10 at scale 1.5 gives 15.75, so column 15. A point
	// outside the image returns false and leaves the outputs untouched; null outputs are skipped.
	int x = int(std::floor((point.x + 0.5) * fImpl->scale));
	int y = int(std::floor((point.y + 0.5) * fImpl->scale));
	if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
		return false;
	QRgb pixel = image.pixel(x, y);
	if (red != nullptr)
		*red = uint8(qRed(pixel));
	if (green != nullptr)
		*green = uint8(qGreen(pixel));
	if (blue != nullptr)
		*blue = uint8(qBlue(pixel));
	return true;
}

} // namespace vn_gui
