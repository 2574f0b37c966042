// The test hooks: input goes through the display window's own event paths
// (WindowWidget), so that it reaches the views exactly as real input does.

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <cstring>

#include <AppKitPrivate.h>
#include <GuiPrivate.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <MessageQueue.h>
#include <TestHooks.h>
#include <View.h>
#include <Window.h>

#include "WindowPort.h"
#include "WindowWidget.h"

namespace vn_test {

namespace {

	// Gives NULL for a null window, one no longer alive, or one without a port. The liveness test
	// must come before vn_Port(), since a test may still hold the pointer of a window that is
	// gone.
	vn_gui::WindowWidget*
	WidgetOf(BWindow* window)
	{
		if (window == nullptr || !vn_gui::IsWindowAlive(window) || window->vn_Port() == nullptr)
			return nullptr;
		return window->vn_Port()->Widget();
	}

	// The point of a view in window coordinates; false when the view is missing.
	bool
	WindowPoint(BWindow* window, const char* viewName, BPoint point, QPointF* result)
	{
		// The lock is held while the view is looked up and its coordinates are converted, so that
		// the window's own thread cannot change the view tree in between.
		if (window == nullptr || !vn_gui::IsWindowAlive(window) || !window->Lock())
			return false;
		BPoint where = point;
		bool found = true;
		// Without a view name the point is taken to be in window coordinates already.
		if (viewName != nullptr && viewName[0] != '\0') {
			// The way through screen coordinates takes in the offsets of all the parents between
			// the view and the window.
			BView* view = window->FindView(viewName);
			if (view == nullptr)
				found = false;
			else
				where = window->ConvertFromScreen(view->ConvertToScreen(point));
		}
		window->Unlock();
		if (!found)
			return false;
		// The middle of the pixel the point names.
		*result = QPointF(where.x + 0.5, where.y + 0.5);
		return true;
	}

	struct SpecialKeyInfo {
		SpecialKey key;
		int qtKey;
		// The text the key event carries along; empty for keys that produce no character, such as
		// the arrows.
		const char* text;
	};

	// TypeKey searches this table from the top; a SpecialKey without a row here makes it return
	// false.
	const SpecialKeyInfo kSpecialKeys[] = {
		{ KEY_TAB, Qt::Key_Tab, "\t" },
		{ KEY_ENTER, Qt::Key_Return, "\r" },
		{ KEY_ESCAPE, Qt::Key_Escape, "\x1b" },
		{ KEY_BACKSPACE, Qt::Key_Backspace, "\x08" },
		{ KEY_DELETE, Qt::Key_Delete, "\x7f" },
		{ KEY_INSERT, Qt::Key_Insert, "" },
		{ KEY_LEFT, Qt::Key_Left, "" },
		{ KEY_RIGHT, Qt::Key_Right, "" },
		{ KEY_UP, Qt::Key_Up, "" },
		{ KEY_DOWN, Qt::Key_Down, "" },
		{ KEY_HOME, Qt::Key_Home, "" },
		{ KEY_END, Qt::Key_End, "" },
		{ KEY_PAGE_UP, Qt::Key_PageUp, "" },
		{ KEY_PAGE_DOWN, Qt::Key_PageDown, "" },
		{ KEY_SPACE, Qt::Key_Space, " " },
		{ KEY_F1, Qt::Key_F1, "" },
		{ KEY_F2, Qt::Key_F2, "" },
		{ KEY_F3, Qt::Key_F3, "" },
		{ KEY_F4, Qt::Key_F4, "" },
		{ KEY_F5, Qt::Key_F5, "" },
		{ KEY_F6, Qt::Key_F6, "" },
		{ KEY_F7, Qt::Key_F7, "" },
		{ KEY_F8, Qt::Key_F8, "" },
		{ KEY_F9, Qt::Key_F9, "" },
		{ KEY_F10, Qt::Key_F10, "" },
		{ KEY_F11, Qt::Key_F11, "" },
		{ KEY_F12, Qt::Key_F12, "" },
	};

	// Upper and lower case name the same key: 'c' and 'C' both give Qt::Key_C. The case has to
	// travel in the modifiers or in the event's text instead.
	int
	QtKeyForChar(char c)
	{
		if (c >= 'a' && c <= 'z')
			return Qt::Key_A + (c - 'a');
		if (c >= 'A' && c <= 'Z')
			return Qt::Key_A + (c - 'A');
		// Qt's codes for the other printable ASCII keys equal the characters themselves, so '5'
		// (0x35) is Qt::Key_5. Control characters and bytes from 0x80 up fall through to 0, which
		// means no key.
		if (uint8(c) >= 0x20 && uint8(c) < 0x7f)
			return c;
		return 0;
	}

	// Without a view name the focus stays where it is and this succeeds. The window is not tested
	// here, so callers must have got its widget from WidgetOf first.
	bool
	FocusView(BWindow* window, const char* viewName)
	{
		if (viewName == nullptr || viewName[0] == '\0')
			return true;
		if (!window->Lock())
			return false;
		BView* view = window->FindView(viewName);
		// A view that has the focus already is left alone, so that typing to it several times in a
		// row does not make it take the focus again.
		if (view != nullptr && !view->IsFocus())
			view->MakeFocus(true);
		window->Unlock();
		return view != nullptr;
	}

	// Idle means that the queue of every live looper is empty and no window reports itself busy.
	// This is a snapshot: a message handled just afterwards can end it, so WaitForIdle asks more
	// than once.
	bool
	Idle()
	{
		for (const auto& core : vn_app::AllCores()) {
			if (core->alive && !core->queue.IsEmpty())
				return false;
		}
		for (BWindow* window : vn_gui::AllWindows()) {
			if (window->vn_IsBusy())
				return false;
		}
		return true;
	}

} // namespace

// The title must match exactly, including case. When several windows share it, the first in the
// order of AllWindows() is returned.
BWindow*
FindWindow(const char* title)
{
	if (title == nullptr)
		return nullptr;
	for (BWindow* window : vn_gui::AllWindows()) {
		if (window->Title() != nullptr && strcmp(window->Title(), title) == 0)
			return window;
	}
	return nullptr;
}

std::vector<BWindow*>
Windows()
{
	return vn_gui::AllWindows();
}

// The lock is released before the view is returned, so the pointer is good only as long as the
// window keeps that view.
BView*
FindView(BWindow* window, const char* viewName)
{
	if (window == nullptr || !vn_gui::IsWindowAlive(window) || !window->Lock())
		return nullptr;
	BView* view = window->FindView(viewName);
	window->Unlock();
	return view;
}

// An empty condition fails at once, before the nested loop could call it. Every result of the loop
// other than B_OK, a timeout included, comes back as false.
bool
WaitUntil(const std::function<bool()>& condition, bigtime_t timeout)
{
	if (!condition)
		return false;
	return BLooper::vn_RunNested(condition, timeout) == B_OK;
}

bool
WaitForIdle(bigtime_t timeout)
{
	// Idle twice in a row: handling the last message may have posted more.
	int32 idleRounds = 0;
	// The counter may be captured by reference because WaitUntil does not return before the loop
	// has finished with the lambda.
	return WaitUntil(
	    [&idleRounds] {
		    if (!Idle()) {
			    idleRounds = 0;
			    return false;
		    }
		    // A busy round starts the count again: idle, busy, idle, idle counts 1, 0, 1, 2 and
		    // ends the wait at the fourth look.
		    return ++idleRounds >= 2;
	    },
	    timeout);
}

bool
MouseDown(BWindow* window, const char* viewName, BPoint point, int32 clicks, uint32 modifiers,
    uint32 buttons)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	QPointF where;
	if (widget == nullptr || !WindowPoint(window, viewName, point, &where))
		return false;
	// The pointer first moves to the place with no button held, as a real one would have to, so
	// the view meets it before the press. The button then counts as held until MouseUp is called.
	widget->SendMouse(QEvent::MouseMove, where, 0, modifiers, 0);
	widget->SendMouse(QEvent::MouseButtonPress, where, buttons, modifiers, clicks);
	return true;
}

bool
MouseUp(BWindow* window, const char* viewName, BPoint point, uint32 modifiers)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	QPointF where;
	if (widget == nullptr || !WindowPoint(window, viewName, point, &where))
		return false;
	// The buttons passed are those still held after the event, so a release passes 0.
	widget->SendMouse(QEvent::MouseButtonRelease, where, 0, modifiers, 0);
	return true;
}

// MouseUp looks up the window and the view anew, so a click whose press made either of them go
// away returns false although the press was sent.
bool
Click(BWindow* window, const char* viewName, BPoint point, int32 clicks, uint32 modifiers,
    uint32 buttons)
{
	return MouseDown(window, viewName, point, clicks, modifiers, buttons)
	    && MouseUp(window, viewName, point, modifiers);
}

bool
MouseMove(BWindow* window, const char* viewName, BPoint point, uint32 modifiers)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	QPointF where;
	if (widget == nullptr || !WindowPoint(window, viewName, point, &where))
		return false;
	widget->SendMouse(QEvent::MouseMove, where, 0, modifiers, 0);
	return true;
}

bool
Drag(BWindow* window, const char* viewName, BPoint from, BPoint to, int32 steps, uint32 modifiers)
{
	// Both ends are worked out before any event is sent; a missing view therefore cannot leave a
	// button pressed halfway through the drag.
	vn_gui::WindowWidget* widget = WidgetOf(window);
	QPointF start;
	QPointF end;
	if (widget == nullptr || !WindowPoint(window, viewName, from, &start)
	    || !WindowPoint(window, viewName, to, &end))
		return false;
	// At least one move with the button held is needed, or the views would see a press and a
	// release but no drag.
	if (steps < 1)
		steps = 1;
	widget->SendMouse(QEvent::MouseMove, start, 0, modifiers, 0);
	widget->SendMouse(QEvent::MouseButtonPress, start, B_PRIMARY_MOUSE_BUTTON, modifiers, 1);
	for (int32 i = 1; i <= steps; i++) {
		// The moves are evenly spaced and the last one lands on the end point: from x 10.5 to 50.5
		// in 4 steps they are at 20.5, 30.5, 40.5 and 50.5.
		QPointF at = start + (end - start) * (double(i) / steps);
		widget->SendMouse(QEvent::MouseMove, at, B_PRIMARY_MOUSE_BUTTON, modifiers, 0);
	}
	widget->SendMouse(QEvent::MouseButtonRelease, end, 0, modifiers, 0);
	return true;
}

bool
MouseLeave(BWindow* window)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	if (widget == nullptr)
		return false;
	widget->SendLeave();
	return true;
}

bool
Wheel(BWindow* window, const char* viewName, BPoint point, float deltaX, float deltaY)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	QPointF where;
	if (widget == nullptr || !WindowPoint(window, viewName, point, &where))
		return false;
	// Puts the pointer over the view before the wheel turns, with no button held.
	widget->SendMouse(QEvent::MouseMove, where, 0, 0, 0);
	// The display counts a notch as 120 and upward (away from the user) as positive.
	QPoint angle(qRound(-deltaX * 120), qRound(-deltaY * 120));
	// By now a deltaY of 1 is an angle of -120 and a deltaY of 0.5 one of -60, so fractions of a
	// notch get through. The event can live on the stack because sendEvent delivers it before
	// returning.
	QWheelEvent event(where, widget->mapToGlobal(where), QPoint(), angle, Qt::NoButton,
	    Qt::NoModifier, Qt::NoScrollPhase, false);
	QCoreApplication::sendEvent(widget, &event);
	return true;
}

bool
TypeText(BWindow* window, const char* text, const char* viewName)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	if (widget == nullptr || text == nullptr || !FocusView(window, viewName))
		return false;
	QString all = QString::fromUtf8(text);
	for (int i = 0; i < all.size(); i++) {
		// A character beyond the first 65536 takes two UTF-16 units; both go out in one key event,
		// and the loop then steps over the second. A high surrogate at the very end is sent by
		// itself.
		int length = all.at(i).isHighSurrogate() && i + 1 < all.size() ? 2 : 1;
		QString one = all.mid(i, length);
		i += length - 1;
		// Only ASCII characters get a key code; others are sent with key 0 and reach the view
		// through their text alone.
		char c = one.size() == 1 && one.at(0).unicode() < 0x80 ? char(one.at(0).unicode()) : 0;
		// Capital letters are sent with Shift, as on a keyboard; other characters carry no
		// modifier, whatever key combination would produce them.
		uint32 mods = (c >= 'A' && c <= 'Z') ? uint32(B_SHIFT_KEY) : 0;
		int qtKey = c != 0 ? QtKeyForChar(c) : 0;
		// Both line endings become the Enter key with the same text as in kSpecialKeys. The pair
		// "\r\n" is two characters here and so presses Enter twice.
		if (c == '\n' || c == '\r') {
			qtKey = Qt::Key_Return;
			one = QStringLiteral("\r");
		} else if (c == '\t') {
			qtKey = Qt::Key_Tab;
		}
		widget->SendKey(true, qtKey, one, mods);
		widget->SendKey(false, qtKey, one, mods);
	}
	return true;
}

bool
TypeKey(BWindow* window, SpecialKey key, uint32 modifiers, const char* viewName)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	// The focus moves before the key is looked up, so it may have changed even when the key turns
	// out to be unknown.
	if (widget == nullptr || !FocusView(window, viewName))
		return false;
	for (const SpecialKeyInfo& info : kSpecialKeys) {
		if (info.key == key) {
			QString text = QString::fromUtf8(info.text);
			widget->SendKey(true, info.qtKey, text, modifiers);
			widget->SendKey(false, info.qtKey, text, modifiers);
			return true;
		}
	}
	return false;
}

bool
PressShortcut(BWindow* window, char key, uint32 modifiers)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	if (widget == nullptr)
		return false;
	// The command key is always added, so callers pass only the extra modifiers, for example
	// B_SHIFT_KEY. An upper-case key does not imply Shift. The event's text stays empty.
	uint32 mods = modifiers | B_COMMAND_KEY;
	int qtKey = QtKeyForChar(key);
	widget->SendKey(true, qtKey, QString(), mods);
	widget->SendKey(false, qtKey, QString(), mods);
	return true;
}

bool
CloseWindow(BWindow* window)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	if (widget == nullptr) {
		// A live window that has no widget cannot get a close event, so it is sent the quit
		// request directly. True then means that the message was posted, not that the window has
		// closed.
		if (window == nullptr || !vn_gui::IsWindowAlive(window))
			return false;
		return window->PostMessage(B_QUIT_REQUESTED) == B_OK;
	}
	widget->close();
	return true;
}

bool
ResizeWindow(BWindow* window, float width, float height)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	if (widget == nullptr)
		return false;
	// A window's width is the distance between its first and last pixel, one less than the pixel
	// count: a width of 299 makes a widget 300 pixels wide.
	widget->resize(int(width) + 1, int(height) + 1);
	return true;
}

bool
SaveWindowImage(BWindow* window, const char* path, bool atDeviceScale)
{
	if (window == nullptr || !vn_gui::IsWindowAlive(window) || !window->Lock())
		return false;
	bool saved = window->vn_Port()->SaveImage(path, atDeviceScale);
	window->Unlock();
	return saved;
}

bool
GetPixel(BWindow* window, BPoint point, uint8* red, uint8* green, uint8* blue)
{
	if (window == nullptr || !vn_gui::IsWindowAlive(window) || !window->Lock())
		return false;
	bool found = window->vn_Port()->GetPixel(point, red, green, blue);
	window->Unlock();
	return found;
}

namespace {

	// A file manager's drag data for paths.
	void
	FileUrls(QMimeData* data, const std::vector<std::string>& paths)
	{
		QList<QUrl> urls;
		for (const std::string& path : paths)
			urls << QUrl::fromLocalFile(QString::fromStdString(path));
		data->setUrls(urls);
	}

} // namespace

// Unlike GetPixel, which asks the window's port, this has the widget render itself and reads the
// result, so it covers what the widget adds or leaves out.
bool
GetShownPixel(BWindow* window, BPoint point, uint8* red, uint8* green, uint8* blue)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	if (widget == nullptr || red == nullptr || green == nullptr || blue == nullptr)
		return false;
	QRect pixel(int(point.x), int(point.y), 1, 1);
	// A point outside the widget is a failure, not a colour.
	if (!widget->rect().contains(pixel))
		return false;
	QImage image = widget->grab(pixel).toImage();
	if (image.isNull())
		return false;
	// On a display with scale 2 the grabbed image holds 2 by 2 device pixels for the one asked
	// for; the top left one is read.
	QColor color = image.pixelColor(0, 0);
	*red = uint8(color.red());
	*green = uint8(color.green());
	*blue = uint8(color.blue());
	return true;
}

std::string
ShownTitle(BWindow* window)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	return widget != nullptr ? widget->windowTitle().toStdString() : std::string();
}

bool
ShownAbove(BWindow* window, BWindow* owner)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	vn_gui::WindowWidget* ownerWidget = WidgetOf(owner);
	// A widget has no window handle until its native window exists, so a window that was never
	// shown is not above anything.
	if (widget == nullptr || ownerWidget == nullptr || widget->windowHandle() == nullptr)
		return false;
	return widget->windowHandle()->transientParent() == ownerWidget->windowHandle()
	    && widget->windowType() == Qt::Dialog;
}

bool
DropFiles(
    BWindow* window, const char* viewName, BPoint point, const std::vector<std::string>& paths)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	QPointF where;
	if (widget == nullptr || !WindowPoint(window, viewName, point, &where))
		return false;
	// The drag data lives on the stack and is gone once this function returns.
	QMimeData data;
	FileUrls(&data, paths);
	widget->SendDrop(where, &data);
	return true;
}

bool
HoverFiles(
    BWindow* window, const char* viewName, BPoint point, const std::vector<std::string>& paths)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	QPointF where;
	if (widget == nullptr || !WindowPoint(window, viewName, point, &where))
		return false;
	QMimeData data;
	FileUrls(&data, paths);
	// Only the hover is sent, with no drop after it; HoverLeave ends it.
	widget->SendDragMove(where, &data);
	return true;
}

bool
HoverLeave(BWindow* window)
{
	vn_gui::WindowWidget* widget = WidgetOf(window);
	if (widget == nullptr)
		return false;
	widget->SendDragLeave();
	return true;
}

// The one shared set of hooks, built at first use, so code that registers during static
// initialization finds it whatever the order. The functions below test a hook before calling it:
// one that is not set gives false, an empty list or no action.
Hooks&
RegisteredHooks()
{
	static Hooks sHooks;
	return sHooks;
}

void
AnswerNextAlert(int32 buttonIndex)
{
	if (RegisteredHooks().answerNextAlert)
		RegisteredHooks().answerNextAlert(buttonIndex);
}

std::vector<AlertRecord>
Alerts()
{
	if (RegisteredHooks().alerts)
		return RegisteredHooks().alerts();
	return {};
}

bool
ChooseMenuItem(BWindow* window, const std::vector<std::string>& path)
{
	return RegisteredHooks().chooseMenuItem && RegisteredHooks().chooseMenuItem(window, path);
}

bool
ChooseInOpenPanel(const std::vector<std::string>& paths)
{
	return RegisteredHooks().chooseInOpenPanel && RegisteredHooks().chooseInOpenPanel(paths);
}

bool
ChooseInSavePanel(const std::string& folder, const std::string& name)
{
	return RegisteredHooks().chooseInSavePanel && RegisteredHooks().chooseInSavePanel(folder, name);
}

} // namespace vn_test
