/*
 * Extends BFilePanel with a type filter, folder shortcuts, a saved window state and an optional
 * menu of formats. Both constructors build the base panel without message or filter and then let
 * _Init supply them. The format menu lives in the panel window's menu bar, so code that changes or
 * reads it locks that window first. On confirmation, SendMessage adds the marked label before the
 * base class delivers the message.
 */
#include "LibFilePanel.h"

#include <Entry.h>
#include <Looper.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Messenger.h>
#include <Path.h>
#include <Window.h>

namespace {

BMessenger
MessengerFor(BLooper* looper)
{
	return looper != nullptr ? BMessenger(looper) : BMessenger();
}

} // namespace

LibFilePanel::LibFilePanel(
    file_panel_mode mode, BMessenger* target, uint32 command, uint32 nodeFlavors, bool multiple) :
    BFilePanel(mode, target, nullptr, nodeFlavors, multiple, nullptr, nullptr, false, false),
    fFormatMenu(nullptr)
{
	_Init(command);
}

LibFilePanel::LibFilePanel(
    file_panel_mode mode, BLooper* target, uint32 command, uint32 nodeFlavors, bool multiple) :
    BFilePanel(mode, nullptr, nullptr, nodeFlavors, multiple, nullptr, nullptr, false, false),
    fFormatMenu(nullptr)
{
	// A null looper gives an invalid messenger; SetTarget is then skipped and the panel keeps its
	// default target.
	BMessenger messenger = MessengerFor(target);
	if (messenger.IsValid())
		SetTarget(messenger);
	_Init(command);
}

LibFilePanel::~LibFilePanel()
{
	// Runs before fFilter is destroyed, so the panel is off the screen while its filter still
	// exists.
	Hide();
}

void
LibFilePanel::SetPanelDirectory(const char* path)
{
	if (path == nullptr)
		return;
	BEntry entry(path);
	BEntry parent;
	// The parent is what opens: for "/boot/home/notes.txt" the panel shows "/boot/home". If the
	// path has no usable entry or parent, the folder shown stays as it is.
	if (entry.InitCheck() == B_OK && entry.GetParent(&parent) == B_OK)
		BFilePanel::SetPanelDirectory(&parent);
}

void
LibFilePanel::SetPanelDirectory(const directory_which& which)
{
	char path[B_PATH_NAME_LENGTH];
	// The qualified call opens the found folder itself; the const char* overload of this class
	// would open its parent.
	if (find_directory(which, 0, false, path, sizeof(path)) == B_OK)
		BFilePanel::SetPanelDirectory(static_cast<const char*>(path));
}

void
LibFilePanel::SetToParentDirectory()
{
	entry_ref folder;
	GetPanelDirectory(&folder);
	BEntry entry(&folder);
	BEntry parent;
	// GetParent fails at the root, so the panel then stays where it is.
	if (entry.InitCheck() == B_OK && entry.GetParent(&parent) == B_OK)
		BFilePanel::SetPanelDirectory(&parent);
}

void
LibFilePanel::GetState(lib_panel_state& state)
{
	GetPanelDirectory(&state.folder);
	BWindow* window = Window();
	// If the window cannot be locked, state.frame keeps the value the caller gave it.
	if (window != nullptr && window->Lock()) {
		state.frame = window->Frame();
		window->Unlock();
	}
}

void
LibFilePanel::SetState(lib_panel_state& state)
{
	BWindow* window = Window();
	// A default-constructed BRect is not valid, so a state without a saved frame changes only the
	// folder.
	if (window != nullptr && state.frame.IsValid() && window->Lock()) {
		window->ResizeTo(state.frame.Width(), state.frame.Height());
		window->MoveTo(state.frame.LeftTop());
		window->Unlock();
	}
	BFilePanel::SetPanelDirectory(&state.folder);
}

void
LibFilePanel::AddFormatMenuItem(const char* label, bool marked)
{
	if (label == nullptr)
		return;
	BWindow* window = Window();
	if (window == nullptr || !window->Lock())
		return;
	BMenuBar* menuBar = dynamic_cast<BMenuBar*>(window->FindView("MenuBar"));
	if (menuBar != nullptr) {
		if (fFormatMenu == nullptr) {
			fFormatMenu = new BMenu(kFormatMenuName);
			// In radio mode, marking an item unmarks the others, so FindMarked in SendMessage has
			// a single choice to report.
			fFormatMenu->SetRadioMode(true);
			menuBar->AddItem(fFormatMenu);
		}
		BMenuItem* item = new BMenuItem(label, nullptr);
		fFormatMenu->AddItem(item);
		if (marked)
			item->SetMarked(true);
	}
	window->Unlock();
	// A panel on screen makes room for its menu bar now.
	if (IsShowing())
		Show();
}

void
LibFilePanel::SendMessage(const BMessenger* target, BMessage* message)
{
	if (message != nullptr && fFormatMenu != nullptr) {
		BWindow* window = Window();
		if (window != nullptr && window->Lock()) {
			if (BMenuItem* item = fFormatMenu->FindMarked())
				message->AddString("marked", item->Label());
			window->Unlock();
		}
	}
	BFilePanel::SendMessage(target, message);
}

void
LibFilePanel::_Init(uint32 command)
{
	BMessage message(command);
	SetMessage(&message);
	// Set here and not through the base constructor, because fFilter is constructed only after the
	// base class.
	SetRefFilter(&fFilter);
}
