// The display connection and the program-wide GUI state: the Qt
// application object, the window list, the modifier keys and the message
// being dragged.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <AppFileInfo.h>
#include <EventLoop.h>
#include <File.h>
#include <GuiPrivate.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>

#include "QtEventLoop.h"

namespace vn_gui {

namespace {

	std::mutex sWindowsLock;
	std::vector<BWindow*> sWindows;
	std::atomic<uint32> sModifiers { 0 };

	struct DragState {
		BMessage* message = nullptr;
		BPoint offset;
		BMessenger source;
	};
	DragState sDrag;

	std::string
	ProgramName()
	{
		QFile comm(QStringLiteral("/proc/self/comm"));
		if (comm.open(QIODevice::ReadOnly)) {
			QByteArray name = comm.readAll().trimmed();
			if (!name.isEmpty())
				return name.toStdString();
		}
		return "varnook";
	}

} // namespace

std::string
ProgramDisplayName()
{
	static std::string sName = [] {
		std::string name;
		BFile file("/proc/self/exe", B_READ_ONLY);
		BAppFileInfo info(&file);
		version_info version;
		if (info.InitCheck() == B_OK && info.GetVersionInfo(&version, B_APP_VERSION_KIND) == B_OK) {
			version.short_info[sizeof(version.short_info) - 1] = '\0';
			std::string info = version.short_info;
			// "Varnook 1.0.0" names the program "Varnook"; a short
			// description without a version ("Creates Installer") says
			// what the program does, not what it is called.
			size_t space = info.find_last_of(' ');
			if (space != std::string::npos && space > 0 && space + 1 < info.size()
			    && isdigit(uint8(info[space + 1])))
				name = info.substr(0, space);
		}
		if (name.empty()) {
			// The executable's whole name (the kernel's short name is cut at 15 bytes).
			name = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")))
			           .fileName()
			           .toStdString();
			if (name.empty())
				name = ProgramName();
			if (!name.empty())
				name[0] = char(toupper(uint8(name[0])));
		}
		return name;
	}();
	return sName;
}

bool
EnsureDisplay()
{
	if (QCoreApplication::instance() != nullptr)
		return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
	// Qt keeps references to argc and argv for the application's life.
	static int argc = 1;
	static std::string name = ProgramName();
	static char* argv[] = { name.data(), nullptr };
	QApplication* app = new QApplication(argc, argv);
	app->setQuitOnLastWindowClosed(false);
	// Our own rules decide about focus and Tab; the display only reports keys.
	app->setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
	return true;
}

void
InstallQtEventLoop()
{
	static std::once_flag once;
	std::call_once(once, [] { EventLoop::SetFactory(&QtEventLoop::Create); });
}

// Linking the GUI library and creating a window or measuring a font makes
// this file part of the program; from then on the application runs on the
// display's events.
namespace {
	struct Installer {
		Installer()
		{
			InstallQtEventLoop();
			InstallBitmapViewHooks();
		}
	};
	Installer sInstaller;
} // namespace

void
RegisterWindow(BWindow* window)
{
	std::lock_guard<std::mutex> guard(sWindowsLock);
	sWindows.push_back(window);
}

void
UnregisterWindow(BWindow* window)
{
	std::lock_guard<std::mutex> guard(sWindowsLock);
	sWindows.erase(std::remove(sWindows.begin(), sWindows.end(), window), sWindows.end());
}

std::vector<BWindow*>
AllWindows()
{
	std::lock_guard<std::mutex> guard(sWindowsLock);
	return sWindows;
}

bool
IsWindowAlive(BWindow* window)
{
	std::lock_guard<std::mutex> guard(sWindowsLock);
	return std::find(sWindows.begin(), sWindows.end(), window) != sWindows.end();
}

const BMessage*
CurrentDragMessage()
{
	return sDrag.message;
}

void
BeginDrag(BView* source, BMessage* message, BPoint offset)
{
	CancelDrag();
	sDrag.message = message;
	sDrag.offset = offset;
	sDrag.source = source != nullptr ? BMessenger(source) : BMessenger();
}

void
DeliverDrop(BWindow* window, BView* target, BPoint screenPoint)
{
	BMessage* message = sDrag.message;
	BPoint offset = sDrag.offset;
	sDrag.message = nullptr;
	if (message == nullptr || window == nullptr)
		return;
	message->vn_SetDropped(screenPoint, offset);
	BHandler* handler = target != nullptr ? static_cast<BHandler*>(target) : window;
	// A drop the window cannot take any more is dropped on the floor.
	(void)window->PostMessage(message, handler);
	delete message;
}

void
CancelDrag()
{
	delete sDrag.message;
	sDrag.message = nullptr;
}

void
SetCurrentModifiers(uint32 modifiers)
{
	sModifiers = modifiers;
}

} // namespace vn_gui

uint32
modifiers()
{
	return vn_gui::sModifiers.load();
}
