#include "MenuWindow.h"

#include <algorithm>
#include <vector>

#include <GuiPrivate.h>
#include <Menu.h>
#include <Message.h>
#include <Screen.h>

namespace vn_gui {

namespace {

	// Checks, after the window lost the activation, whether the user went to a
	// window outside the menus.
	const uint32 kMsgCheckActivation = '_MCK';

	std::vector<MenuWindow*> sMenuWindows;

} // namespace

MenuWindow::MenuWindow(BMenu* menu, BPoint screenWhere) :
    BWindow(BRect(screenWhere.x, screenWhere.y, screenWhere.x + 9, screenWhere.y + 9),
        menu->Name() != nullptr ? menu->Name() : "", B_NO_BORDER_WINDOW_LOOK,
        B_FLOATING_ALL_WINDOW_FEEL,
        B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_RESIZABLE
            | B_WILL_ACCEPT_FIRST_CLICK),
    fMenu(menu)
{
	sMenuWindows.push_back(this);
	menu->MoveTo(0, 0);
	menu->SetResizingMode(B_FOLLOW_NONE);
	AddChild(menu);
	float width = 0;
	float height = 0;
	menu->GetPreferredSize(&width, &height);
	width = std::max(width, 10.0f) - 1;
	height = std::max(height, 10.0f) - 1;
	menu->ResizeTo(width, height);
	ResizeTo(width, height);

	// Keep the menu on the screen: open it to the left or above when it
	// would leave the screen.
	BRect screen = BScreen(this).Frame();
	BPoint where = screenWhere;
	if (where.x + width > screen.right)
		where.x = std::max(screen.left, screen.right - width);
	if (where.y + height > screen.bottom)
		where.y = std::max(screen.top, screen.bottom - height);
	MoveTo(where);
	menu->MakeFocus(true);
	Show();
}

MenuWindow::~MenuWindow()
{
	sMenuWindows.erase(
	    std::remove(sMenuWindows.begin(), sMenuWindows.end(), this), sMenuWindows.end());
	// The menu belongs to its owner, never to this window: when the window
	// goes first (the program quits), the menu hears it is closed.
	if (fMenu != nullptr) {
		BMenu* menu = fMenu;
		fMenu = nullptr;
		menu->fMenuWindow = nullptr;
		menu->vn_Close();
		if (menu->Window() == this)
			menu->RemoveSelf();
	}
}

bool
MenuWindow::IsMenuWindow(BWindow* window)
{
	return std::find(sMenuWindows.begin(), sMenuWindows.end(), window) != sMenuWindows.end();
}

void
MenuWindow::Close()
{
	if (!Lock())
		return;
	if (fMenu != nullptr) {
		fMenu->RemoveSelf();
		fMenu = nullptr;
	}
	Quit();
}

bool
MenuWindow::QuitRequested()
{
	// Closing one menu window closes the session, which quits the windows.
	BMenu::vn_CloseSession();
	return false;
}

void
MenuWindow::WindowActivated(bool active)
{
	if (active || fMenu == nullptr)
		return;
	std::vector<BMenu*> open = BMenu::vn_OpenMenus();
	if (open.empty())
		return;
	CheckActivationLater(open.back(), false);
}

void
MenuWindow::CheckActivationLater(BMenu* newest, bool ownerLost)
{
	BWindow* window = newest != nullptr ? newest->Window() : nullptr;
	if (window == nullptr || !IsMenuWindow(window))
		return;
	BMessage check(kMsgCheckActivation);
	check.AddPointer("newest", newest);
	check.AddBool("owner_lost", ownerLost);
	window->PostMessage(&check);
}

void
MenuWindow::MessageReceived(BMessage* message)
{
	if (message->what != kMsgCheckActivation) {
		BWindow::MessageReceived(message);
		return;
	}
	std::vector<BMenu*> open = BMenu::vn_OpenMenus();
	void* newest = nullptr;
	if (open.empty() || message->FindPointer("newest", &newest) != B_OK || newest != open.back())
		return;
	BMenu* root = BMenu::vn_SessionRoot();
	BWindow* owner = root != nullptr ? root->vn_TargetWindow() : nullptr;
	bool menuActive = false;
	bool otherActive = false;
	bool ownerActive = false;
	for (BWindow* window : AllWindows()) {
		if (!window->IsActive())
			continue;
		if (IsMenuWindow(window))
			menuActive = true;
		else
			otherActive = true;
		ownerActive = ownerActive || window == owner;
	}
	bool ownerLost = message->GetBool("owner_lost", false);
	if (!menuActive && (ownerLost ? !ownerActive : otherActive))
		BMenu::vn_CloseSession();
}

} // namespace vn_gui
