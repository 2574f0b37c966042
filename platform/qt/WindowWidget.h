#pragma once

// WindowWidget: the display window of a BWindow. It shows the window's
// backing store and turns the display's input and window events into the
// platform's messages, posted to the window's looper. It decides nothing
// itself: focus, Tab and shortcuts are the window's.

#include <QWidget>

#include <memory>

#include <SupportDefs.h>

class BMessage;
class BWindow;
class QMimeData;

namespace vn_gui {

class WindowPort;

class WindowWidget : public QWidget {
public:
	WindowWidget(WindowPort* port, BWindow* window);
	~WindowWidget() override;

	/// The window is going: events are no longer forwarded.
	void Detach();

	// The same paths real events take, for the test hooks.
	void SendMouse(int type, QPointF where, uint32 buttons, uint32 modifiers, int32 clicks);
	void SendKey(bool down, int qtKey, const QString& text, uint32 modifiers);
	void SendLeave();
	void SendDrop(QPointF where, const QMimeData* data);
	/// A drag from another program enters or moves over the window.
	void SendDragMove(QPointF where, const QMimeData* data);
	/// That drag leaves the window without a drop.
	void SendDragLeave();

	/// Shows an outline of rect (window coordinates) over the backing store
	/// that follows the pointer from anchor (NULL: the last pointer position):
	/// the whole rectangle (B_TRACK_WHOLE_RECT) or its bottom right corner
	/// (B_TRACK_RECT_CORNER).
	void BeginRectTracking(QRect rect, uint32 how, const QPointF* anchor);
	void EndRectTracking();

protected:
	/// A paint showed everything the views drew: the benchmark's exit point.
	static void NoteCompletePaint();
	void paintEvent(QPaintEvent* event) override;
	void mousePressEvent(QMouseEvent* event) override;
	void mouseReleaseEvent(QMouseEvent* event) override;
	void mouseDoubleClickEvent(QMouseEvent* event) override;
	void mouseMoveEvent(QMouseEvent* event) override;
	void wheelEvent(QWheelEvent* event) override;
	void keyPressEvent(QKeyEvent* event) override;
	void keyReleaseEvent(QKeyEvent* event) override;
	void inputMethodEvent(QInputMethodEvent* event) override;
	QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
	void closeEvent(QCloseEvent* event) override;
	void moveEvent(QMoveEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	void changeEvent(QEvent* event) override;
	void leaveEvent(QEvent* event) override;
	void showEvent(QShowEvent* event) override;
	void dragEnterEvent(QDragEnterEvent* event) override;
	void dragMoveEvent(QDragMoveEvent* event) override;
	void dragLeaveEvent(QDragLeaveEvent* event) override;
	void dropEvent(QDropEvent* event) override;
	bool focusNextPrevChild(bool next) override;
	bool event(QEvent* event) override;

private:
	void _Post(BMessage* message);
	void _Mouse(uint32 what, QPointF where, uint32 buttons, uint32 modifiers, int32 clicks);
	void _Key(
	    bool down, int qtKey, const QString& text, uint32 modifiers, bool repeat, quint32 scanCode);
	int32 _CountClick(QPointF where, uint32 buttons);
	void _PostDragMoved(QPointF where, bool left);
	void _TrackTo(QPointF where);

	WindowPort* fPort;
	BWindow* fWindow;
	uint32 fButtons;
	uint32 fModifiers;
	qint64 fLastClickTime;
	QPointF fLastClickWhere;
	uint32 fLastClickButtons;
	int32 fClicks;
	QPointF fLastWhere;
	bool fScreenConnected;
	// The would-be drop of the display drag over the window (NULL when none).
	std::unique_ptr<BMessage> fHoverMessage;
	// Rectangle tracking: the outline as it started, the pointer then, and now.
	bool fTracking;
	uint32 fTrackHow;
	QRect fTrackStart;
	QPointF fTrackAnchor;
	QRect fTrackRect;
};

/// The platform's modifier bits for the display's modifiers.
uint32 ModifiersFromQt(Qt::KeyboardModifiers modifiers);
/// The platform's button bits for the display's buttons.
uint32 ButtonsFromQt(Qt::MouseButtons buttons);
/// A drop message ("refs" of the files that exist, or text) for dropped data; NULL when nothing
/// usable.
BMessage* DropMessageFromMime(const QMimeData* data);

} // namespace vn_gui
