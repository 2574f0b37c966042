// A stand-in for a file manager: a small window that starts a real drag of
// the files named on its command line (text/uri-list) when pressed. Built
// and run by xvfb-drop.sh only.

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

class Source : public QLabel {
public:
	explicit Source(const QList<QUrl>& urls) :
	    QLabel("Drag me"),
	    fUrls(urls)
	{
		setWindowTitle("Drag Source");
		setFixedSize(160, 80);
		setAlignment(Qt::AlignCenter);
	}

protected:
	void
	mousePressEvent(QMouseEvent*) override
	{
		QMimeData* data = new QMimeData;
		data->setUrls(fUrls);
		QDrag* drag = new QDrag(this);
		drag->setMimeData(data);
		Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
		printf("drag ended: %d\n", int(action));
		fflush(stdout);
	}

private:
	QList<QUrl> fUrls;
};

int
main(int argc, char** argv)
{
	QApplication app(argc, argv);
	QList<QUrl> urls;
	for (int i = 1; i < argc; i++)
		urls.append(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
	Source source(urls);
	source.move(700, 100);
	source.show();
	return app.exec();
}
