// The yardstick of the start-up benchmark: a minimal Qt Widgets program with
// one window holding a label and a button. With
// VARNOOK_EXIT_AFTER_FIRST_PAINT=<file> it writes the time of its window's
// first complete paint (CLOCK_MONOTONIC, nanoseconds) there and ends, as
// Varnook does.

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

/// Notes the first paint of the window; the time is taken once the display
/// has the frame (the next turn of the loop), as in Varnook.
class FirstPaint : public QObject {
public:
	FirstPaint(QWidget* window, const char* file)
	    : fWindow(window)
	    , fFile(file)
	{
	}

protected:
	bool eventFilter(QObject* object, QEvent* event) override
	{
		if (!fNoted && event->type() == QEvent::Paint && object == fWindow) {
			fNoted = true;
			const char* file = fFile;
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
		return false;
	}

private:
	QWidget* fWindow;
	const char* fFile;
	bool fNoted = false;
};

} // namespace

int
main(int argc, char** argv)
{
	QApplication app(argc, argv);
	QWidget window;
	window.setWindowTitle("Minimal");
	QVBoxLayout* layout = new QVBoxLayout(&window);
	layout->addWidget(new QLabel("A label"));
	layout->addWidget(new QPushButton("A button"));
	const char* file = getenv("VARNOOK_EXIT_AFTER_FIRST_PAINT");
	FirstPaint* watcher = nullptr;
	if (file != nullptr && file[0] != '\0') {
		watcher = new FirstPaint(&window, file);
		window.installEventFilter(watcher);
	}
	window.show();
	int result = app.exec();
	delete watcher;
	return result;
}
