/*
 * Gives Qt widgets, above all the file dialog, the kit's look: a proxy over Qt's "Windows" style
 * that swaps in its own icons and a palette built from the kit's colours. Navigation and view
 * icons are painted here in code, while folder, volume and file icons come from the kit's MIME
 * icons. KitStyle::Apply ties this together for a widget tree, sharing one style object and one
 * icon provider between all calls. It has to run after the children exist, because it sets them
 * one by one.
 */
#include "QtKitStyle.h"

#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleFactory>
#include <QToolButton>
#include <QWidget>

#include <memory>

#include <Bitmap.h>
#include <ControlLook.h>
#include <InterfaceDefs.h>
#include <Mime.h>
#include <TrackerIcon.h>

#include "QtBitmapImage.h"

namespace vn_gui {

namespace {

	// Alpha is dropped, so the result is opaque.
	QColor
	ToQColor(rgb_color color)
	{
		return QColor(color.red, color.green, color.blue);
	}

	// A 16 x 16 drawing in the kit's black on a clear ground.
	QIcon
	Drawn(void (*draw)(QPainter& painter))
	{
		QPixmap pixmap(16, 16);
		pixmap.fill(Qt::transparent);
		QPainter painter(&pixmap);
		painter.setPen(Qt::NoPen);
		painter.setBrush(QColor(0, 0, 0));
		draw(painter);
		painter.end();
		QIcon icon(pixmap);
		// Disabled: the kit's shadow grey.
		QPixmap disabled = pixmap;
		QPainter tint(&disabled);
		// SourceIn keeps the alpha of what was drawn and replaces its colour, so the grey fill
		// lands on the shape and not on the clear ground.
		tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
		tint.fillRect(disabled.rect(), ToQColor(ControlLook::Shadow()));
		tint.end();
		icon.addPixmap(disabled, QIcon::Disabled);
		return icon;
	}

	void
	Arrow(QPainter& painter, bool left)
	{
		// A shaft and a head, pointing left or right.
		QPolygon head;
		if (left)
			head << QPoint(2, 8) << QPoint(7, 3) << QPoint(7, 13);
		else
			head << QPoint(14, 8) << QPoint(9, 3) << QPoint(9, 13);
		painter.drawPolygon(head);
		// Without a pen a rectangle fills exactly its width and height: the left arrow's shaft
		// covers x 7 to 13 and y 7 to 9, centred on the tip's row 8.
		painter.drawRect(left ? QRect(7, 7, 7, 3) : QRect(2, 7, 7, 3));
	}

	void
	BackArrow(QPainter& painter)
	{
		Arrow(painter, true);
	}

	void
	ForwardArrow(QPainter& painter)
	{
		Arrow(painter, false);
	}

	void
	UpArrow(QPainter& painter)
	{
		QPolygon head;
		head << QPoint(8, 2) << QPoint(3, 7) << QPoint(13, 7);
		painter.drawPolygon(head);
		painter.drawRect(QRect(7, 7, 3, 7));
	}

	void
	NewFolder(QPainter& painter)
	{
		// A folder outline with a plus.
		painter.setBrush(Qt::NoBrush);
		painter.setPen(QColor(0, 0, 0));
		// With a pen the outline reaches one pixel further than the rectangle's size, to x 12 and
		// y 13. The plus drawn below is centred at (12, 3), over the folder's upper right corner.
		painter.drawRect(QRect(1, 5, 11, 8));
		painter.drawLine(1, 4, 5, 4);
		painter.setPen(Qt::NoPen);
		painter.setBrush(QColor(0, 0, 0));
		painter.drawRect(QRect(12, 1, 1, 5));
		painter.drawRect(QRect(10, 3, 5, 1));
	}

	void
	ListView(QPainter& painter)
	{
		// The rows start at y 3, 7 and 11, each with a 2 x 2 bullet and a bar beside it.
		for (int row = 0; row < 3; row++) {
			painter.drawRect(QRect(2, 3 + row * 4, 2, 2));
			painter.drawRect(QRect(6, 3 + row * 4, 8, 2));
		}
	}

	void
	DetailView(QPainter& painter)
	{
		for (int row = 0; row < 4; row++)
			painter.drawRect(QRect(2, 2 + row * 3, 12, 1));
		// The column divider covers y 2 to 11, from the first line to the last (2, 5, 8, 11).
		painter.drawRect(QRect(8, 2, 1, 10));
	}

	QIcon
	KitIcon(const char* mimeType)
	{
		QIcon icon;
		// A size the kit has no icon for is left out; if both fail the icon stays null. BRect
		// edges are inclusive, hence size - 1.
		for (icon_size size : { B_MINI_ICON, B_LARGE_ICON }) {
			BBitmap bitmap(BRect(0, 0, size - 1, size - 1), B_RGBA32);
			if (vn_get_mime_icon(mimeType, &bitmap, size) == B_OK)
				icon.addPixmap(QPixmap::fromImage(vn_qt::ImageFromBitmap(&bitmap)));
		}
		return icon;
	}

	// The kit's folder and document icons for the panel's lists. The model
	// may ask from its own thread, so the icons are made once beforehand.
	class KitIconProvider : public QAbstractFileIconProvider {
	public:
		KitIconProvider() :
		    fFolder(KitIcon(B_DIRECTORY_MIME_TYPE)),
		    fVolume(KitIcon(B_VOLUME_MIME_TYPE)),
		    fFile(KitIcon("application/octet-stream"))
		{
		}

		QIcon
		icon(IconType type) const override
		{
			switch (type) {
				case Computer:
				case Drive:
				case Network:
					return fVolume;
				case Folder:
				case Desktop:
					return fFolder;
				default:
					return fFile;
			}
		}

		QIcon
		icon(const QFileInfo& info) const override
		{
			// A root is also a directory, so it must be tested first to get the volume icon.
			if (info.isRoot())
				return fVolume;
			return info.isDir() ? fFolder : fFile;
		}

	private:
		QIcon fFolder;
		QIcon fVolume;
		QIcon fFile;
	};

} // namespace

// QProxyStyle takes ownership of the base style created here.
KitStyle::KitStyle() :
    QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
}

QIcon
KitStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
	switch (icon) {
		case SP_ArrowBack:
		case SP_ArrowLeft:
			return Drawn(&BackArrow);
		case SP_ArrowForward:
		case SP_ArrowRight:
			return Drawn(&ForwardArrow);
		case SP_FileDialogToParent:
		case SP_ArrowUp:
			return Drawn(&UpArrow);
		case SP_FileDialogNewFolder:
			return Drawn(&NewFolder);
		case SP_FileDialogListView:
			return Drawn(&ListView);
		case SP_FileDialogDetailedView:
			return Drawn(&DetailView);
		case SP_DirIcon:
		case SP_DirOpenIcon:
		case SP_DirClosedIcon:
		case SP_DirHomeIcon:
			return KitIcon(B_DIRECTORY_MIME_TYPE);
		case SP_ComputerIcon:
		case SP_DriveHDIcon:
		case SP_DriveNetIcon:
			return KitIcon(B_VOLUME_MIME_TYPE);
		case SP_FileIcon:
			return KitIcon("application/octet-stream");
		default:
			return QProxyStyle::standardIcon(icon, option, widget);
	}
}

QPixmap
KitStyle::standardPixmap(
    StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
	// Goes through standardIcon so that callers asking for a pixmap get the same drawing as those
	// asking for an icon.
	QIcon drawn = standardIcon(icon, option, widget);
	if (!drawn.isNull())
		return drawn.pixmap(16, 16);
	return QProxyStyle::standardPixmap(icon, option, widget);
}

QPalette
KitStyle::Palette()
{
	QColor panel = ToQColor(ControlLook::Panel());
	QColor text = ToQColor(ui_color(B_DOCUMENT_TEXT_COLOR));
	// The white base passed last is only a placeholder for the constructor; the document
	// background replaces it just below.
	QPalette palette(text, panel, ToQColor(ControlLook::Light()),
	    ToQColor(ControlLook::DarkShadow()), ToQColor(ControlLook::Shadow()), text,
	    QColor(255, 255, 255));
	palette.setColor(QPalette::Base, ToQColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR)));
	palette.setColor(QPalette::AlternateBase, panel);
	// A selected row as our lists show it: the background darkened, the text as it was.
	palette.setColor(QPalette::Highlight,
	    ToQColor(tint_color(ui_color(B_DOCUMENT_BACKGROUND_COLOR), B_HIGHLIGHT_BACKGROUND_TINT)));
	palette.setColor(QPalette::HighlightedText, text);
	palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
	palette.setColor(QPalette::ToolTipText, text);
	QColor disabled = ToQColor(ControlLook::Text(false));
	// Only the Disabled group changes here; active and inactive text keep the document text
	// colour.
	for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
		palette.setColor(QPalette::Disabled, role, disabled);
	return palette;
}

void
KitStyle::Apply(QWidget* widget)
{
	// Neither setStyle nor setIconProvider takes ownership, so the style and the provider are kept
	// for the life of the program. The palette is built anew on each call, so changed kit colours
	// show after another Apply.
	static KitStyle* sStyle = new KitStyle();
	QPalette palette = Palette();
	widget->setStyle(sStyle);
	widget->setPalette(palette);
	// A style set on a widget does not pass to its children, so each gets it directly; children
	// added later are not covered.
	for (QWidget* child : widget->findChildren<QWidget*>()) {
		child->setStyle(sStyle);
		child->setPalette(palette);
	}
	if (QFileDialog* dialog = qobject_cast<QFileDialog*>(widget)) {
		static KitIconProvider* sIcons = new KitIconProvider();
		dialog->setIconProvider(sIcons);
		// The dialog took its tool icons from the style it was made with.
		const struct {
			const char* name;
			StandardPixmap icon;
		} tools[] = {
			{ "backButton", SP_ArrowBack },
			{ "forwardButton", SP_ArrowForward },
			{ "toParentButton", SP_FileDialogToParent },
			{ "newFolderButton", SP_FileDialogNewFolder },
			{ "listModeButton", SP_FileDialogListView },
			{ "detailModeButton", SP_FileDialogDetailedView },
		};
		for (const auto& tool : tools) {
			// The buttons are found by the object names Qt's own dialog gives them; one that is
			// not there is skipped.
			if (QToolButton* button = dialog->findChild<QToolButton*>(tool.name))
				button->setIcon(sStyle->standardIcon(tool.icon));
		}
	}
}

} // namespace vn_gui
