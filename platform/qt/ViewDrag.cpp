// Dragging a message from a view. Within the program the drag is ours: the
// pointer messages carry it to the views it passes and the release drops it
// on the view below. When the pointer leaves the program's windows with the
// button held, the drag becomes a display drag, so that other programs can
// take it ("refs" as a URI list, text as text).

#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <cmath>

#include <AppDefs.h>
#include <Bitmap.h>
#include <Entry.h>
#include <GuiPrivate.h>
#include <Message.h>
#include <Path.h>
#include <View.h>
#include <Window.h>

#include "WindowPort.h"
#include "WindowWidget.h"

namespace vn_gui {

namespace {
	const char kMessageMimeType[] = "application/x-vnd.varnook-message";
}

QMimeData*
MimeFromDragMessage(const BMessage& message)
{
	QMimeData* data = new QMimeData();
	std::string flat;
	if (message.Flatten(&flat) == B_OK)
		data->setData(kMessageMimeType, QByteArray(flat.data(), qsizetype(flat.size())));
	QList<QUrl> urls;
	entry_ref ref;
	for (int32 i = 0; message.FindRef("refs", i, &ref) == B_OK; i++) {
		BPath path(&ref);
		if (path.InitCheck() == B_OK)
			urls << QUrl::fromLocalFile(QString::fromUtf8(path.Path()));
	}
	if (!urls.isEmpty())
		data->setUrls(urls);
	const void* text = nullptr;
	ssize_t size = 0;
	if (message.FindData("text/plain", B_MIME_TYPE, &text, &size) == B_OK && size > 0)
		data->setText(QString::fromUtf8(static_cast<const char*>(text), int(size)));
	return data;
}

void
StartDisplayDrag(WindowWidget* widget)
{
	const BMessage* message = CurrentDragMessage();
	if (message == nullptr || widget == nullptr)
		return;
	QMimeData* data = MimeFromDragMessage(*message);
	QPointer<WindowWidget> guard(widget);
	// The display's drag runs its own loop: start it after the current event.
	QTimer::singleShot(0, widget, [guard, data] {
		if (guard.isNull() || CurrentDragMessage() == nullptr) {
			delete data;
			return;
		}
		QDrag* drag = new QDrag(guard.data());
		drag->setMimeData(data);
		drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
		// Wherever it went (one of our windows took it through its drop
		// event), the drag of our own is over.
		CancelDrag();
	});
}

// Where the pointer was (screen coordinates) for the pointer message the
// window handles now; false outside of one. The display may be further on
// already, but a drag or a tracking outline starts where the user pressed.
bool
PointerOfCurrentMessage(BWindow* window, BPoint* screenWhere)
{
	BMessage* current = window->CurrentMessage();
	if (current == nullptr
	    || (current->what != B_MOUSE_DOWN && current->what != B_MOUSE_MOVED
	        && current->what != B_MOUSE_UP))
		return false;
	return current->FindPoint("screen_where", screenWhere) == B_OK;
}

} // namespace vn_gui

void
BView::DragMessage(BMessage* message, BRect dragRect, BHandler*)
{
	if (message == nullptr || fWindow == nullptr)
		return;
	BPoint where;
	BPoint screen;
	if (vn_gui::PointerOfCurrentMessage(fWindow, &screen))
		where = ConvertFromScreen(screen);
	else {
		uint32 buttons = 0;
		GetMouse(&where, &buttons, false);
	}
	BPoint offset = where - dragRect.LeftTop();
	vn_gui::BeginDrag(this, new BMessage(*message), offset);
}

void
BView::DragMessage(BMessage* message, BBitmap* image, BPoint offset, BHandler* replyTo)
{
	DragMessage(message, image, B_OP_COPY, offset, replyTo);
}

void
BView::DragMessage(BMessage* message, BBitmap* image, drawing_mode, BPoint offset, BHandler*)
{
	// The image belongs to the drag from now on; we show no drag image.
	delete image;
	if (message == nullptr || fWindow == nullptr)
		return;
	vn_gui::BeginDrag(this, new BMessage(*message), offset);
}

void
BView::BeginRectTracking(BRect startRect, uint32 how)
{
	if (fWindow == nullptr || fWindow->vn_Port() == nullptr)
		return;
	vn_gui::WindowWidget* widget = fWindow->vn_Port()->Widget();
	if (widget == nullptr)
		return;
	BRect r = fWindow->ConvertFromScreen(ConvertToScreen(startRect));
	QRect rect(
	    int(std::floor(r.left)), int(std::floor(r.top)), int(r.Width()) + 1, int(r.Height()) + 1);
	// Without a pointer message at hand, the display's last pointer is the anchor.
	BPoint screen;
	bool known = vn_gui::PointerOfCurrentMessage(fWindow, &screen);
	BPoint anchor = fWindow->ConvertFromScreen(screen);
	QPointF at(anchor.x + 0.5, anchor.y + 0.5);
	QPointer<vn_gui::WindowWidget> guard(widget);
	QMetaObject::invokeMethod(widget, [guard, rect, how, known, at] {
		if (!guard.isNull())
			guard->BeginRectTracking(rect, how, known ? &at : nullptr);
	});
}

void
BView::EndRectTracking()
{
	if (fWindow == nullptr || fWindow->vn_Port() == nullptr)
		return;
	vn_gui::WindowWidget* widget = fWindow->vn_Port()->Widget();
	if (widget == nullptr)
		return;
	QPointer<vn_gui::WindowWidget> guard(widget);
	QMetaObject::invokeMethod(widget, [guard] {
		if (!guard.isNull())
			guard->EndRectTracking();
	});
}
