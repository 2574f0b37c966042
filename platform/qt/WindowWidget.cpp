#include "WindowWidget.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <Entry.h>
#include <GuiPrivate.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <View.h>
#include <Window.h>

#include "WindowPort.h"

namespace vn_gui {

namespace {

	// The type under which our own drags carry the flattened message.
	const char kMessageMimeType[] = "application/x-vnd.varnook-message";

	struct KeyMapping {
		int qtKey;
		char byte;
		int32 keyCode;
	};

	const KeyMapping kKeys[] = {
		{ Qt::Key_Tab, B_TAB, 0x26 },
		{ Qt::Key_Backtab, B_TAB, 0x26 },
		{ Qt::Key_Return, B_ENTER, 0x47 },
		{ Qt::Key_Enter, B_ENTER, 0x5b },
		{ Qt::Key_Escape, B_ESCAPE, 0x01 },
		{ Qt::Key_Backspace, B_BACKSPACE, 0x1e },
		{ Qt::Key_Delete, B_DELETE, 0x34 },
		{ Qt::Key_Insert, B_INSERT, 0x1f },
		{ Qt::Key_Left, B_LEFT_ARROW, 0x61 },
		{ Qt::Key_Right, B_RIGHT_ARROW, 0x63 },
		{ Qt::Key_Up, B_UP_ARROW, 0x57 },
		{ Qt::Key_Down, B_DOWN_ARROW, 0x62 },
		{ Qt::Key_Home, B_HOME, 0x20 },
		{ Qt::Key_End, B_END, 0x35 },
		{ Qt::Key_PageUp, B_PAGE_UP, 0x21 },
		{ Qt::Key_PageDown, B_PAGE_DOWN, 0x36 },
		{ Qt::Key_Space, B_SPACE, 0x5e },
	};

	bool
	IsModifierKey(int key)
	{
		return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
		    || key == Qt::Key_Meta || key == Qt::Key_CapsLock || key == Qt::Key_NumLock
		    || key == Qt::Key_ScrollLock || key == Qt::Key_AltGr || key == Qt::Key_Super_L
		    || key == Qt::Key_Super_R;
	}

	uint32
	ModifierOfKey(int key)
	{
		switch (key) {
			case Qt::Key_Shift:
				return B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
			case Qt::Key_Control:
				return B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
			case Qt::Key_Alt:
				return B_OPTION_KEY | B_LEFT_OPTION_KEY;
			case Qt::Key_Meta:
			case Qt::Key_Super_L:
			case Qt::Key_Super_R:
				return B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
			default:
				return 0;
		}
	}

} // namespace

uint32
ModifiersFromQt(Qt::KeyboardModifiers modifiers)
{
	uint32 result = 0;
	if (modifiers & Qt::ShiftModifier)
		result |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
	// On Linux the command key is Ctrl; the Super key stands for Control.
	if (modifiers & Qt::ControlModifier)
		result |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
	if (modifiers & Qt::AltModifier)
		result |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
	if (modifiers & Qt::MetaModifier)
		result |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
	return result;
}

uint32
ButtonsFromQt(Qt::MouseButtons buttons)
{
	uint32 result = 0;
	if (buttons & Qt::LeftButton)
		result |= B_PRIMARY_MOUSE_BUTTON;
	if (buttons & Qt::RightButton)
		result |= B_SECONDARY_MOUSE_BUTTON;
	if (buttons & Qt::MiddleButton)
		result |= B_TERTIARY_MOUSE_BUTTON;
	return result;
}

BMessage*
DropMessageFromMime(const QMimeData* data)
{
	if (data == nullptr)
		return nullptr;
	if (data->hasFormat(kMessageMimeType)) {
		QByteArray flat = data->data(kMessageMimeType);
		BMessage* message = new BMessage();
		if (message->Unflatten(flat.constData(), flat.size()) == B_OK)
			return message;
		delete message;
	}
	if (data->hasUrls()) {
		BMessage* message = new BMessage(B_SIMPLE_DATA);
		int32 count = 0;
		for (const QUrl& url : data->urls()) {
			if (!url.isLocalFile())
				continue;
			QString path = url.toLocalFile();
			// Entries that are gone by the time of the drop are skipped.
			if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
				continue;
			entry_ref ref;
			if (get_ref_for_path(path.toUtf8().constData(), &ref) != B_OK)
				continue;
			message->AddRef("refs", &ref);
			count++;
		}
		if (count > 0)
			return message;
		delete message;
	}
	if (data->hasText()) {
		QByteArray text = data->text().toUtf8();
		BMessage* message = new BMessage(B_SIMPLE_DATA);
		message->AddData("text/plain", B_MIME_TYPE, text.constData(), text.size());
		return message;
	}
	return nullptr;
}

WindowWidget::WindowWidget(WindowPort* port, BWindow* window) :
    QWidget(nullptr),
    fPort(port),
    fWindow(window),
    fButtons(0),
    fModifiers(0),
    fLastClickTime(0),
    fLastClickButtons(0),
    fClicks(0),
    fScreenConnected(false),
    fTracking(false),
    fTrackHow(0)
{
	setAttribute(Qt::WA_OpaquePaintEvent);
	setAttribute(Qt::WA_NoSystemBackground);
	setAttribute(Qt::WA_InputMethodEnabled);
	setAttribute(Qt::WA_KeyCompression, false);
	setMouseTracking(true);
	setFocusPolicy(Qt::StrongFocus);
	setAcceptDrops(true);
}

WindowWidget::~WindowWidget() = default;

void
WindowWidget::Detach()
{
	fPort = nullptr;
	fWindow = nullptr;
}

void
WindowWidget::_Post(BMessage* message)
{
	if (fWindow == nullptr || !IsWindowAlive(fWindow))
		return;
	// The window takes a copy; a window that is quitting refuses it.
	(void)fWindow->PostMessage(message, fWindow);
}

bool
WindowWidget::focusNextPrevChild(bool)
{
	// Tab belongs to the window's own focus rules.
	return false;
}

bool
WindowWidget::event(QEvent* event)
{
	if (event->type() == QEvent::ShortcutOverride) {
		// Every key comes to us as a key press; the window has the shortcuts.
		event->accept();
		return true;
	}
	return QWidget::event(event);
}

void
WindowWidget::NoteCompletePaint()
{
	// VARNOOK_EXIT_AFTER_FIRST_PAINT=<file>: the start-up benchmark's way to
	// stop a program once its first window is drawn. When the display has
	// taken the frame, the time (CLOCK_MONOTONIC, nanoseconds) goes to the
	// file and the program ends.
	static bool sNoted = false;
	if (sNoted)
		return;
	const char* file = getenv("VARNOOK_EXIT_AFTER_FIRST_PAINT");
	if (file == nullptr || file[0] == '\0')
		return;
	sNoted = true;
	QTimer::singleShot(0, [file] {
		struct timespec now;
		clock_gettime(CLOCK_MONOTONIC, &now);
		if (FILE* out = fopen(file, "we")) {
			fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
			fclose(out);
		}
		_exit(0);
	});
}

void
WindowWidget::paintEvent(QPaintEvent*)
{
	if (fPort == nullptr || fWindow == nullptr)
		return;
	// Another thread holding the window may be drawing into the backing
	// store; show it a moment later then.
	if (fWindow->LockWithTimeout(0) != B_OK) {
		QTimer::singleShot(10, this, [this] { update(); });
		return;
	}
	QPainter painter(this);
	painter.drawImage(QPointF(0, 0), fPort->vn_Image());
	// Complete: every view has drawn what it was asked to.
	bool complete = !fPort->HasPendingUpdate() && !fWindow->NeedsUpdate();
	fWindow->Unlock();
	if (complete)
		NoteCompletePaint();
	if (fTracking) {
		// Dotted black on white, so that it shows on any colour; drawn only
		// on the display, the backing store keeps the views' pixels. The
		// edges are filled pixel rows and columns: exactly the rectangle's
		// first and last ones.
		const QRect& r = fTrackRect;
		const QRect edges[] = {
			QRect(r.left(), r.top(), r.width(), 1),
			QRect(r.left(), r.bottom(), r.width(), 1),
			QRect(r.left(), r.top(), 1, r.height()),
			QRect(r.right(), r.top(), 1, r.height()),
		};
		QBrush dots(Qt::black, Qt::Dense4Pattern);
		for (const QRect& edge : edges) {
			painter.fillRect(edge, Qt::white);
			painter.fillRect(edge, dots);
		}
	}
}

void
WindowWidget::BeginRectTracking(QRect rect, uint32 how, const QPointF* anchor)
{
	fTracking = true;
	fTrackHow = how;
	fTrackStart = rect;
	fTrackAnchor = anchor != nullptr ? *anchor : fLastWhere;
	fTrackRect = rect;
	update();
}

void
WindowWidget::EndRectTracking()
{
	if (!fTracking)
		return;
	fTracking = false;
	update();
}

void
WindowWidget::_TrackTo(QPointF where)
{
	if (!fTracking)
		return;
	QPointF moved = where - fTrackAnchor;
	QPoint delta(int(std::floor(moved.x() + 0.5)), int(std::floor(moved.y() + 0.5)));
	if (fTrackHow == B_TRACK_RECT_CORNER) {
		// The bottom right corner moves with the pointer; dragged past the
		// fixed corner, the rectangle flips instead of turning inside out.
		fTrackRect = QRect(fTrackStart.topLeft(), fTrackStart.bottomRight() + delta).normalized();
	} else
		fTrackRect = fTrackStart.translated(delta);
	update();
}

int32
WindowWidget::_CountClick(QPointF where, uint32 buttons)
{
	bigtime_t interval = 500000;
	get_click_speed(&interval);
	qint64 now = QDateTime::currentMSecsSinceEpoch();
	QPointF distance = where - fLastClickWhere;
	if (fClicks > 0 && buttons == fLastClickButtons && (now - fLastClickTime) * 1000 <= interval
	    && std::abs(distance.x()) <= 4 && std::abs(distance.y()) <= 4)
		fClicks++;
	else
		fClicks = 1;
	fLastClickTime = now;
	fLastClickWhere = where;
	fLastClickButtons = buttons;
	return fClicks;
}

void
WindowWidget::_Mouse(uint32 what, QPointF where, uint32 buttons, uint32 modifiers, int32 clicks)
{
	if (fWindow == nullptr)
		return;
	fLastWhere = where;
	fButtons = buttons;
	fModifiers = modifiers;
	SetCurrentModifiers(modifiers);
	_TrackTo(where);
	BPoint point(float(std::floor(where.x())), float(std::floor(where.y())));
	BPoint screen = fWindow->ConvertToScreen(point);
	fWindow->vn_SetPointer(screen, buttons);
	BMessage message(what);
	message.AddInt64("when", system_time());
	message.AddPoint("where", point);
	message.AddPoint("screen_where", screen);
	message.AddInt32("modifiers", int32(modifiers));
	message.AddInt32("buttons", int32(buttons));
	if (what == B_MOUSE_DOWN)
		message.AddInt32("clicks", clicks);
	_Post(&message);
}

void
WindowWidget::SendMouse(int type, QPointF where, uint32 buttons, uint32 modifiers, int32 clicks)
{
	switch (type) {
		case QEvent::MouseButtonPress:
			_Mouse(B_MOUSE_DOWN, where, buttons, modifiers,
			    clicks > 0 ? clicks : _CountClick(where, buttons));
			if (clicks > 0) {
				fClicks = clicks;
				fLastClickWhere = where;
				fLastClickButtons = buttons;
				fLastClickTime = QDateTime::currentMSecsSinceEpoch();
			}
			break;
		case QEvent::MouseButtonRelease:
			_Mouse(B_MOUSE_UP, where, buttons, modifiers, 0);
			break;
		default:
			_Mouse(B_MOUSE_MOVED, where, buttons, modifiers, 0);
			break;
	}
}

void
WindowWidget::mousePressEvent(QMouseEvent* event)
{
	uint32 buttons = ButtonsFromQt(event->buttons());
	_Mouse(B_MOUSE_DOWN, event->position(), buttons, ModifiersFromQt(event->modifiers()),
	    _CountClick(event->position(), ButtonsFromQt(event->button())));
}

void
WindowWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
	// Qt reports the second press of a double click here; our own count
	// decides how many clicks it makes.
	mousePressEvent(event);
}

void
WindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
	_Mouse(B_MOUSE_UP, event->position(), ButtonsFromQt(event->buttons()),
	    ModifiersFromQt(event->modifiers()), 0);
}

void
WindowWidget::mouseMoveEvent(QMouseEvent* event)
{
	_Mouse(B_MOUSE_MOVED, event->position(), ButtonsFromQt(event->buttons()),
	    ModifiersFromQt(event->modifiers()), 0);
}

void
WindowWidget::wheelEvent(QWheelEvent* event)
{
	if (fWindow == nullptr)
		return;
	// A notch is 120; fine wheels and touchpads send parts of one.
	QPointF steps = QPointF(event->angleDelta()) / 120.0;
	if (steps.isNull())
		return;
	BMessage message(B_MOUSE_WHEEL_CHANGED);
	message.AddInt64("when", system_time());
	message.AddPoint("where", BPoint(float(event->position().x()), float(event->position().y())));
	// The platform counts downward and rightward as positive.
	message.AddFloat("be:wheel_delta_x", float(-steps.x()));
	message.AddFloat("be:wheel_delta_y", float(-steps.y()));
	_Post(&message);
}

void
WindowWidget::SendLeave()
{
	if (fWindow == nullptr)
		return;
	BMessage message(B_MOUSE_MOVED);
	BPoint point(float(fLastWhere.x()), float(fLastWhere.y()));
	message.AddInt64("when", system_time());
	message.AddPoint("where", point);
	message.AddInt32("buttons", int32(fButtons));
	message.AddInt32("modifiers", int32(fModifiers));
	message.AddBool("vn:left", true);
	_Post(&message);
}

void StartDisplayDrag(WindowWidget* widget);

void
WindowWidget::leaveEvent(QEvent*)
{
	SendLeave();
	// A drag of our own that leaves the window with the button held goes on
	// as a display drag, for other programs.
	if (CurrentDragMessage() != nullptr && fButtons != 0)
		StartDisplayDrag(this);
}

void
WindowWidget::_Key(
    bool down, int qtKey, const QString& text, uint32 modifiers, bool repeat, quint32 scanCode)
{
	if (fWindow == nullptr)
		return;
	if (IsModifierKey(qtKey)) {
		uint32 old = fModifiers;
		uint32 bit = ModifierOfKey(qtKey);
		uint32 now = down ? (modifiers | bit) : (modifiers & ~bit);
		fModifiers = now;
		SetCurrentModifiers(now);
		BMessage message(B_MODIFIERS_CHANGED);
		message.AddInt64("when", system_time());
		message.AddInt32("modifiers", int32(now));
		message.AddInt32("be:old_modifiers", int32(old));
		_Post(&message);
		return;
	}
	fModifiers = modifiers;
	SetCurrentModifiers(modifiers);

	std::string bytes;
	int32 keyCode = int32(scanCode);
	int32 rawChar = 0;
	for (const KeyMapping& k : kKeys) {
		if (k.qtKey == qtKey) {
			bytes = std::string(1, k.byte);
			keyCode = k.keyCode;
			break;
		}
	}
	if (qtKey == Qt::Key_Backtab)
		modifiers |= B_SHIFT_KEY;
	if (bytes.empty() && qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
		bytes = std::string(1, char(B_FUNCTION_KEY));
		keyCode = B_F1_KEY + (qtKey - Qt::Key_F1);
	}
	if (bytes.empty()) {
		QByteArray utf8 = text.toUtf8();
		bool control = utf8.isEmpty() || uint8(utf8[0]) < 0x20 || uint8(utf8[0]) == 0x7f;
		if (control && qtKey >= 0x20 && qtKey <= 0x7e) {
			// With Ctrl held the display gives control characters; the
			// platform gives the key's own character.
			char c = char(qtKey);
			if (c >= 'A' && c <= 'Z' && (modifiers & B_SHIFT_KEY) == 0)
				c = char(c - 'A' + 'a');
			bytes = std::string(1, c);
		} else if (!control)
			bytes = utf8.toStdString();
	}
	if (bytes.empty())
		return;
	rawChar = uint8(bytes[0]);
	if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
		rawChar = 'a' + (qtKey - Qt::Key_A);

	BMessage message(down ? B_KEY_DOWN : B_KEY_UP);
	message.AddInt64("when", system_time());
	message.AddInt32("modifiers", int32(modifiers));
	message.AddInt32("key", keyCode);
	message.AddInt32("raw_char", rawChar);
	message.AddString("bytes", bytes.c_str());
	for (char b : bytes)
		message.AddInt8("byte", int8(b));
	if (repeat)
		message.AddInt32("be:key_repeat", 1);
	_Post(&message);
}

void
WindowWidget::SendKey(bool down, int qtKey, const QString& text, uint32 modifiers)
{
	_Key(down, qtKey, text, modifiers, false, 0);
}

void
WindowWidget::keyPressEvent(QKeyEvent* event)
{
	_Key(true, event->key(), event->text(), ModifiersFromQt(event->modifiers()),
	    event->isAutoRepeat(), event->nativeScanCode());
}

void
WindowWidget::keyReleaseEvent(QKeyEvent* event)
{
	if (event->isAutoRepeat())
		return;
	_Key(false, event->key(), event->text(), ModifiersFromQt(event->modifiers()), false,
	    event->nativeScanCode());
}

void
WindowWidget::inputMethodEvent(QInputMethodEvent* event)
{
	// Composed text arrives as key presses, one character each.
	QString text = event->commitString();
	for (int i = 0; i < text.size(); i++) {
		QString one = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
		if (text.at(i).isHighSurrogate())
			i++;
		_Key(true, 0, one, fModifiers, false, 0);
	}
	event->accept();
}

QVariant
WindowWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
	return QWidget::inputMethodQuery(query);
}

void
WindowWidget::closeEvent(QCloseEvent* event)
{
	// The window decides: QuitRequested() runs in its looper. A window that
	// is not closable refuses the request (a window manager may still send
	// it, e.g. on Alt+F4).
	event->ignore();
	if (fWindow == nullptr || (fWindow->Flags() & B_NOT_CLOSABLE) != 0)
		return;
	BMessage message(B_QUIT_REQUESTED);
	_Post(&message);
}

void
WindowWidget::moveEvent(QMoveEvent*)
{
	if (fWindow == nullptr)
		return;
	BMessage message(B_WINDOW_MOVED);
	message.AddInt64("when", system_time());
	message.AddPoint("where", BPoint(float(geometry().x()), float(geometry().y())));
	_Post(&message);
}

void
WindowWidget::resizeEvent(QResizeEvent*)
{
	if (fWindow == nullptr)
		return;
	BMessage message(B_WINDOW_RESIZED);
	message.AddInt64("when", system_time());
	message.AddFloat("width", float(width() - 1));
	message.AddFloat("height", float(height() - 1));
	_Post(&message);
}

void
WindowWidget::changeEvent(QEvent* event)
{
	if (event->type() == QEvent::WindowStateChange && fWindow != nullptr) {
		// A window manager that offers what the flags refuse (minimize,
		// maximize) is undone at once, as a refused close is.
		uint32 flags = fWindow->Flags();
		Qt::WindowStates state = windowState();
		bool refused = ((state & Qt::WindowMinimized) != 0 && (flags & B_NOT_MINIMIZABLE) != 0)
		    || ((state & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0
		        && (flags & (B_NOT_ZOOMABLE | B_NOT_RESIZABLE)) != 0);
		if (refused)
			QMetaObject::invokeMethod(
			    this, [this] { showNormal(); }, Qt::QueuedConnection);
	}
	if (event->type() == QEvent::ActivationChange && fWindow != nullptr) {
		BMessage message(B_WINDOW_ACTIVATED);
		message.AddInt64("when", system_time());
		message.AddBool("active", isActiveWindow());
		_Post(&message);
	}
	QWidget::changeEvent(event);
}

void
WindowWidget::showEvent(QShowEvent* event)
{
	if (!fScreenConnected && windowHandle() != nullptr) {
		fScreenConnected = true;
		connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen*) {
			BMessage message(kMsgScreenChanged);
			_Post(&message);
		});
	}
	QWidget::showEvent(event);
}

void
WindowWidget::dragEnterEvent(QDragEnterEvent* event)
{
	const QMimeData* data = event->mimeData();
	if (data != nullptr
	    && (data->hasUrls() || data->hasText() || data->hasFormat(kMessageMimeType))) {
		event->acceptProposedAction();
		SendDragMove(event->position(), data);
	}
}

void
WindowWidget::dragMoveEvent(QDragMoveEvent* event)
{
	event->acceptProposedAction();
	SendDragMove(event->position(), event->mimeData());
}

void
WindowWidget::dragLeaveEvent(QDragLeaveEvent*)
{
	SendDragLeave();
}

void
WindowWidget::_PostDragMoved(QPointF where, bool left)
{
	if (fWindow == nullptr || fHoverMessage == nullptr)
		return;
	BPoint point(float(std::floor(where.x())), float(std::floor(where.y())));
	// The button is held while the drag hovers; once it has left, it is
	// no longer this window's business.
	uint32 buttons = left ? 0 : uint32(B_PRIMARY_MOUSE_BUTTON);
	BMessage message(B_MOUSE_MOVED);
	message.AddInt64("when", system_time());
	message.AddPoint("where", point);
	message.AddPoint("screen_where", fWindow->ConvertToScreen(point));
	message.AddInt32("modifiers", int32(fModifiers));
	message.AddInt32("buttons", int32(buttons));
	message.AddMessage("vn:drag_message", fHoverMessage.get());
	if (left)
		message.AddBool("vn:left", true);
	_Post(&message);
}

void
WindowWidget::SendDragMove(QPointF where, const QMimeData* data)
{
	if (fWindow == nullptr)
		return;
	// Built once per drag: the same message the drop will bring, so that a
	// view can tell whether it would take it.
	if (fHoverMessage == nullptr) {
		fHoverMessage.reset(DropMessageFromMime(data));
		if (fHoverMessage == nullptr)
			return;
	}
	fLastWhere = where;
	_PostDragMoved(where, false);
}

void
WindowWidget::SendDragLeave()
{
	_PostDragMoved(fLastWhere, true);
	fHoverMessage.reset();
}

void
WindowWidget::SendDrop(QPointF where, const QMimeData* data)
{
	fHoverMessage.reset();
	if (fWindow == nullptr)
		return;
	BPoint point(float(std::floor(where.x())), float(std::floor(where.y())));
	if (CurrentDragMessage() != nullptr && data != nullptr && data->hasFormat(kMessageMimeType)) {
		// Our own drag came back through the display: it keeps its message
		// and its offset.
		DeliverDrop(fWindow, nullptr, fWindow->ConvertToScreen(point));
		return;
	}
	BMessage* message = DropMessageFromMime(data);
	if (message == nullptr)
		return;
	message->vn_SetDropped(fWindow->ConvertToScreen(point), BPoint(0, 0));
	_Post(message);
	delete message;
}

void
WindowWidget::dropEvent(QDropEvent* event)
{
	SendDrop(event->position(), event->mimeData());
	event->acceptProposedAction();
}

} // namespace vn_gui
