/*
 * Finds a picture for a MIME type in the installed icon themes and draws it into a BBitmap. The
 * type becomes a list of icon names, best first, which are tried by two routes: Qt's theme engine
 * when called on the GUI thread of a running program, then a search of the theme folders for PNG
 * files. The file search keeps its results by name and size in a table shared between threads, so
 * a repeated request skips the folders.
 */
#include "QtIconTheme.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPixmap>
#include <QSettings>
#include <QStringList>
#include <QThread>

#include <cstring>
#include <mutex>

#include <Bitmap.h>
#include <Mime.h>

#include "QtBitmapImage.h"

namespace vn_qt {

namespace {

	// Guards sFound. It is held for the lookup and for the insert but not during the disk search,
	// so two threads may search for the same key at once; each then stores its result.
	std::mutex sLock;
	// Found icon files by "name@size" (an empty string: none in any theme).
	QHash<QString, QString> sFound;

	// Folders that hold icon themes, most specific first.
	QStringList
	IconBaseFolders()
	{
		QStringList folders;
		QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
		if (dataHome.isEmpty())
			dataHome = QDir::homePath() + "/.local/share";
		folders << dataHome + "/icons" << QDir::homePath() + "/.icons";
		QString dataDirs = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS"));
		if (dataDirs.isEmpty())
			dataDirs = "/usr/local/share:/usr/share";
		// An empty part would add the folder "/icons", so "/a::/b" gives just "/a/icons" and
		// "/b/icons".
		for (const QString& dir : dataDirs.split(':', Qt::SkipEmptyParts))
			folders << dir + "/icons";
		return folders;
	}

	// The themes to search: the desktop's (when known), its parents, then the
	// common ones every desktop installs.
	QStringList
	ThemeNames(const QStringList& bases)
	{
		QStringList themes;
		if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
		    && !QIcon::themeName().isEmpty())
			themes << QIcon::themeName();
		themes << "Adwaita"
		       << "breeze"
		       << "hicolor";
		// Follow the first theme's parents.
		for (int i = 0; i < themes.size() && i < 8; i++) {
			// The first base folder with an index.theme for this theme settles its parents. New
			// parents go in right behind the theme, ahead of the common ones, and the outer loop
			// then reaches them too, which brings in grandparents. A parent already listed keeps
			// its place, so themes that name each other do not loop.
			for (const QString& base : bases) {
				QString index = base + "/" + themes[i] + "/index.theme";
				if (!QFile::exists(index))
					continue;
				QSettings settings(index, QSettings::IniFormat);
				for (const QString& parent : settings.value("Icon Theme/Inherits").toStringList()) {
					if (!parent.isEmpty() && !themes.contains(parent))
						themes.insert(i + 1, parent);
				}
				break;
			}
		}
		themes.removeDuplicates();
		return themes;
	}

	// The closest bitmap (PNG) file of an icon in the installed themes.
	QString
	FindIconFile(const QString& name, int size)
	{
		QString key = name + "@" + QString::number(size);
		{
			std::lock_guard<std::mutex> guard(sLock);
			auto it = sFound.constFind(key);
			if (it != sFound.constEnd())
				return it.value();
		}
		QStringList bases = IconBaseFolders();
		QStringList themes = ThemeNames(bases);
		// Sizes to try: the exact one, then larger ones (scaling down looks
		// better), then smaller ones.
		QList<int> sizes = { size };
		// For size 20 the order becomes 20, 22, 24, 32 and so on up to 512, then 16 and 8.
		for (int s : { 16, 22, 24, 32, 48, 64, 96, 128, 256, 512 }) {
			if (s > size)
				sizes << s;
		}
		for (int s : { 32, 24, 22, 16, 8 }) {
			if (s < size)
				sizes << s;
		}
		QString result;
		// The theme is the outermost loop, so an icon of any listed size in an earlier theme wins
		// over an exact size in a later one.
		for (const QString& theme : themes) {
			for (int s : sizes) {
				for (const QString& base : bases) {
					QDir sizeDir(
					    base + "/" + theme + "/" + QString::number(s) + "x" + QString::number(s));
					if (!sizeDir.exists())
						continue;
					for (const QString& context :
					    sizeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
						QString file = sizeDir.filePath(context + "/" + name + ".png");
						if (QFile::exists(file)) {
							result = file;
							break;
						}
					}
					if (!result.isEmpty())
						break;
				}
				if (!result.isEmpty())
					break;
			}
			if (!result.isEmpty())
				break;
		}
		if (result.isEmpty()) {
			QString pixmap = "/usr/share/pixmaps/" + name + ".png";
			if (QFile::exists(pixmap))
				result = pixmap;
		}
		std::lock_guard<std::mutex> guard(sLock);
		// A failed search is stored as well, as an empty string, so an icon installed later is not
		// noticed while the program runs.
		sFound.insert(key, result);
		return result;
	}

	// Freedesktop icon names for a type, best first.
	QStringList
	IconNames(const char* mimeType)
	{
		QStringList names;
		QString type = QString::fromUtf8(mimeType != nullptr ? mimeType : "");
		if (type == B_DIRECTORY_MIME_TYPE)
			return { "folder", "inode-directory" };
		if (type == B_VOLUME_MIME_TYPE)
			return { "drive-harddisk", "folder", "inode-directory" };
		if (type == B_SYMLINK_MIME_TYPE)
			return { "inode-symlink", "emblem-symbolic-link", "text-x-generic" };
		if (type == B_APP_MIME_TYPE)
			return { "application-x-executable", "application-x-generic" };
		if (!type.isEmpty()) {
			QMimeDatabase database;
			QMimeType mime = database.mimeTypeForName(type);
			if (mime.isValid()) {
				names << mime.iconName() << mime.genericIconName();
				for (const QString& parent : mime.allAncestors()) {
					QMimeType ancestor = database.mimeTypeForName(parent);
					if (ancestor.isValid())
						names << ancestor.iconName() << ancestor.genericIconName();
				}
			}
			// Covers types the database does not know: "text/x-foo" gives "text-x-foo", then
			// "text-x-generic".
			QString plain = type;
			plain.replace('/', '-');
			names << plain;
			QString super = type.section('/', 0, 0);
			if (!super.isEmpty())
				names << super + "-x-generic";
		}
		names << "application-x-generic"
		      << "unknown"
		      << "text-x-generic";
		names.removeAll(QString());
		names.removeDuplicates();
		return names;
	}

} // namespace

bool
DrawThemeIcon(const char* mimeType, BBitmap* bitmap)
{
	if (bitmap == nullptr || bitmap->InitCheck() != B_OK)
		return false;
	// Bounds are inclusive: a bitmap from 0 to 15 is 16 pixels wide.
	int size = bitmap->Bounds().IntegerWidth() + 1;
	QStringList names = IconNames(mimeType);

	// Inside a running desktop program, on its GUI thread, the desktop's own
	// theme engine knows the user's theme best.
	QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
	// QPixmap, which this route goes through, belongs to the GUI thread; other threads use the
	// file search with QImage below.
	if (app != nullptr && QThread::currentThread() == app->thread()) {
		for (const QString& name : names) {
			QIcon icon = QIcon::fromTheme(name);
			if (icon.isNull())
				continue;
			QImage image = icon.pixmap(size, size).toImage();
			if (!image.isNull())
				return DrawImageIntoBitmap(image, bitmap);
		}
	}
	for (const QString& name : names) {
		QString file = FindIconFile(name, size);
		if (file.isEmpty())
			continue;
		QImage image(file);
		if (!image.isNull())
			return DrawImageIntoBitmap(image, bitmap);
	}
	return false;
}

} // namespace vn_qt
