// Views drawing into a bitmap: a bitmap that accepts views gets an
// off-screen window (never shown, never run) whose backing store holds the
// drawing; the bitmap's pixels are brought up to date from it when they are
// read.

#include <QImage>

#include <Bitmap.h>
#include <GuiPrivate.h>
#include <View.h>
#include <Window.h>

#include "QtBitmapImage.h"
#include "WindowPort.h"

namespace vn_gui {

namespace {

	struct BitmapPort {
		BBitmap* bitmap;
		BWindow* window;
		bool syncing;
	};

	void*
	Create(BBitmap* bitmap)
	{
		BRect bounds = bitmap->Bounds().OffsetToCopy(0, 0);
		BWindow* window = new BWindow(bounds, "", B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0);
		// It is the bitmap's, not one of the program's windows.
		UnregisterWindow(window);
		BitmapPort* port = new BitmapPort { bitmap, window, false };
		QImage image = vn_qt::ImageFromBitmap(bitmap);
		if (!image.isNull())
			window->vn_Port()->vn_SetImage(image);
		window->vn_Port()->vn_TakeChanged();
		window->Unlock();
		return port;
	}

	void
	Destroy(void* handle)
	{
		BitmapPort* port = static_cast<BitmapPort*>(handle);
		if (port->window->Lock())
			port->window->Quit();
		delete port;
	}

	void
	AddChild(void* handle, BView* view)
	{
		BitmapPort* port = static_cast<BitmapPort*>(handle);
		if (port->window->Lock()) {
			port->window->AddChild(view);
			port->window->Unlock();
		}
	}

	bool
	RemoveChild(void* handle, BView* view)
	{
		BitmapPort* port = static_cast<BitmapPort*>(handle);
		if (!port->window->Lock())
			return false;
		bool removed = port->window->RemoveChild(view);
		port->window->Unlock();
		return removed;
	}

	int32
	CountChildren(void* handle)
	{
		return static_cast<BitmapPort*>(handle)->window->CountChildren();
	}

	BView*
	ChildAt(void* handle, int32 index)
	{
		return static_cast<BitmapPort*>(handle)->window->ChildAt(index);
	}

	BView*
	FindView(void* handle, const char* name)
	{
		return static_cast<BitmapPort*>(handle)->window->FindView(name);
	}

	bool
	Lock(void* handle)
	{
		return static_cast<BitmapPort*>(handle)->window->Lock();
	}

	void
	Unlock(void* handle)
	{
		static_cast<BitmapPort*>(handle)->window->Unlock();
	}

	bool
	IsLocked(void* handle)
	{
		return static_cast<BitmapPort*>(handle)->window->IsLocked();
	}

	void
	Sync(void* handle)
	{
		BitmapPort* port = static_cast<BitmapPort*>(handle);
		// Writing the pixels reads the bitmap again; that read needs no sync.
		if (port->syncing || !port->window->vn_Port()->vn_TakeChanged())
			return;
		port->syncing = true;
		QImage image = port->window->vn_Port()->vn_Image().copy();
		image.setDevicePixelRatio(1);
		BRect bounds = port->bitmap->Bounds();
		QImage scaled = image.width() == int(bounds.Width()) + 1
		    ? image
		    : image.scaled(int(bounds.Width()) + 1, int(bounds.Height()) + 1, Qt::IgnoreAspectRatio,
		        Qt::SmoothTransformation);
		vn_qt::DrawImageIntoBitmap(scaled, port->bitmap);
		port->syncing = false;
	}

} // namespace

void
InstallBitmapViewHooks()
{
	BBitmap::ViewHooks hooks;
	hooks.create = Create;
	hooks.destroy = Destroy;
	hooks.addChild = AddChild;
	hooks.removeChild = RemoveChild;
	hooks.countChildren = CountChildren;
	hooks.childAt = ChildAt;
	hooks.findView = FindView;
	hooks.lock = Lock;
	hooks.unlock = Unlock;
	hooks.isLocked = IsLocked;
	hooks.sync = Sync;
	BBitmap::vn_SetViewHooks(hooks);
}

} // namespace vn_gui
