/*
 * Shows custom and standard folders as rows and turns button clicks into requests to the target,
 * without changing the custom folders itself. AddPaths() rebuilds the rows, ItemSelected() sets
 * the buttons to suit the current row, and the handlers work on that row. At most one dialog is
 * tracked, through the messenger fDialog. Its requests pass through MessageReceived(), which
 * closes the dialog before forwarding them. While a dialog is open the buttons are off, and
 * ItemSelected() brings them back.
 */
#include "DestinationListWin.h"

#include <cstdio>
#include <cstdlib>

#include <Alert.h>
#include <Button.h>
#include <ListView.h>
#include <Looper.h>
#include <Message.h>
#include <Path.h>
#include <ScrollView.h>
#include <StringView.h>
#include <View.h>

#include "CustomDestinationWin.h"
#include "CustomFolders.h"
#include "DestinationItem.h"
#include "LibAlert.h"
#include "LibPathUtils.h"
#include "LibRect.h"
#include "LibStdDirs.h"

namespace {

const float kWidth = 530;
const float kHeight = 200;

/// The standard folders in the order the window lists them.
void
AppendStandardFolders(std::vector<directory_which>& folders)
{
	const directory_which first[] = { B_DESKTOP_DIRECTORY, B_TRASH_DIRECTORY, B_APPS_DIRECTORY,
		B_PREFERENCES_DIRECTORY, B_UTILITIES_DIRECTORY };
	for (directory_which which : first)
		folders.push_back(which);
	// This loop and the two below count through the platform's constants, so they rely on each
	// group being numbered without gaps from its first to its last name.
	for (int32 i = B_BEOS_DIRECTORY; i <= B_BEOS_SOUNDS_DIRECTORY; i++)
		folders.push_back(directory_which(i));
	for (int32 i = B_COMMON_DIRECTORY; i <= B_COMMON_SOUNDS_DIRECTORY; i++)
		folders.push_back(directory_which(i));
	for (int32 i = B_USER_DIRECTORY; i <= B_USER_SOUNDS_DIRECTORY; i++)
		folders.push_back(directory_which(i));
}

} // namespace

DestinationListWin::DestinationListWin(BLooper* target, CustomFolders* folders) :
    LibWindow(BRect(0, 0, kWidth, kHeight), "DestinationListWin", B_TITLED_WINDOW_LOOK,
        B_NORMAL_WINDOW_FEEL, B_NOT_ZOOMABLE | B_NOT_RESIZABLE),
    fTarget(target),
    fFolders(folders),
    fList(nullptr),
    fLastSelection(0),
    fCommonEditable(getenv("EDIT_COMMON_CUSTOM") != nullptr)
{
	SetTitle("Destinations");
	// Only the presence of the environment variable counts: an empty value also allows common
	// destinations to be edited.
	if (fCommonEditable)
		fprintf(stderr, "common custom allowed to be editted\n");

	BView* view = new BView(Bounds(), "view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(view);

	view->AddChild(new BStringView(LibRect(15, 2, 60, 15), "name", "Name"));
	view->AddChild(new BStringView(LibRect(160, 2, 60, 15), "path", "Path"));

	BRect listFrame(10, 20, kWidth - 90, kHeight - 10);
	fList = new BListView(listFrame, "list_view", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES);
	fList->SetFontSize(10);
	fList->SetSelectionMessage(new BMessage(kSelected));
	fList->SetInvocationMessage(new BMessage(kInvoked));
	view->AddChild(new BScrollView("scrollview", fList, B_FOLLOW_ALL_SIDES, 0, false, true));

	float x = kWidth - 65;
	fAddButton = new BButton(LibRect(x, 20, 60, 15), "new_btn", "Add...", new BMessage(kAdd));
	fModifyButton
	    = new BButton(LibRect(x, 50, 60, 15), "mod_btn", "Modify...", new BMessage(kModify));
	fRemoveButton = new BButton(LibRect(x, 80, 60, 15), "del_btn", "Remove", new BMessage(kRemove));
	fShowButton = new BButton(LibRect(x, 110, 60, 15), "show_btn", "Show", new BMessage(kShow));
	view->AddChild(fAddButton);
	view->AddChild(fModifyButton);
	view->AddChild(fRemoveButton);
	view->AddChild(fShowButton);

	// Lists the standard folders alone. The custom ones appear when AddPaths() is called with
	// them, even though fFolders is set already.
	AddPaths(nullptr, true);
}

DestinationListWin::~DestinationListWin()
{
	// A BListView does not delete its items, so the window must. Going from the last row down
	// keeps the remaining indexes valid while rows are removed.
	if (fList != nullptr) {
		for (int32 i = fList->CountItems() - 1; i >= 0; i--)
			delete fList->RemoveItem(i);
	}
}

bool
DestinationListWin::QuitRequested()
{
	// Returning false keeps the window alive until the target, told by this message, quits it.
	fTarget.SendMessage(kClosed);
	return false;
}

void
DestinationListWin::Quit()
{
	// Must come first, since the window and its fDialog are gone once the base class has quit.
	_CloseDialog();
	LibWindow::Quit();
}

void
DestinationListWin::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kAdd:
			AddCustom();
			break;
		case kModify:
			ModifyCustom();
			break;
		case kRemove:
			RemoveCustom();
			break;
		case kShow:
			ShowFolder();
			break;
		case kInvoked:
			ItemInvocated();
			break;
		case kSelected:
			ItemSelected();
			break;
		case CustomDestinationWin::kAddRequest:
			// Closes the dialog and sets the buttons for the selected row before the request goes
			// on, so the dialog is told to quit whatever the target makes of the request.
			ItemSelected();
			fTarget.SendMessage(message);
			break;
		case kDialogCancelled:
			// The dialog is quitting by itself. Clearing the messenger first means the
			// _CloseDialog() inside ItemSelected() has nothing to send.
			fDialog = BMessenger();
			ItemSelected();
			break;
		default:
			LibWindow::MessageReceived(message);
			break;
	}
}

// Replaces all rows, custom folders first, and may be called from another thread because it takes
// the window's lock. The caller's folders are used only during the call, while ModifyCustom()
// looks names up in fFolders, so both should be the same list.
void
DestinationListWin::AddPaths(CustomFolders* folders, const bool& standard)
{
	if (!Lock())
		return;
	for (int32 i = fList->CountItems() - 1; i >= 0; i--)
		delete fList->RemoveItem(i);
	if (folders != nullptr) {
		for (CustomFolder* folder = folders->First(); folder != nullptr; folder = folders->Next())
			AddCustomItem(folder);
	}
	if (standard) {
		std::vector<directory_which> which;
		AppendStandardFolders(which);
		for (directory_which w : which)
			AddStandardItem(w);
	}
	// The selection is restored by index, not by name. If the last of 30 rows was selected (index
	// 29) and one row is gone, 29 < 29 fails and nothing is selected.
	if (fLastSelection >= 0 && fLastSelection < fList->CountItems()) {
		fList->Select(fLastSelection);
		fList->ScrollToSelection();
	}
	fAddButton->SetEnabled(true);
	// These stay off until a row is known to be selected. The message caused by Select() above is
	// handled later, and ItemSelected() then enables what the row allows.
	fModifyButton->SetEnabled(false);
	fRemoveButton->SetEnabled(false);
	fShowButton->SetEnabled(false);
	Unlock();
}

void
DestinationListWin::AddCustomItem(CustomFolder* folder)
{
	if (folder == nullptr)
		return;
	DestinationItem* item = new DestinationItem();
	// The bare name, without the "CC:" prefix, because ModifyCustom() and RemoveCustom() use the
	// row's name to identify the folder.
	item->SetName(folder->Name());
	BPath path;
	// If the parent folder cannot be found on this machine, the row is still listed but with an
	// empty path, which ShowFolder() answers with an error.
	if (find_directory(directory_which(folder->ParentFolder()), &path) == B_OK) {
		path.Append(folder->SubFolder());
		item->SetPath(path.Path());
	}
	item->SetCustom(
	    folder->CommonDef() ? DestinationItem::kCommonCustom : DestinationItem::kCustom);
	fList->AddItem(item);
}

void
DestinationListWin::AddStandardItem(const directory_which& which)
{
	DestinationItem* item = new DestinationItem();
	LibString name;
	LibGetStdDirName(which, name);
	item->SetName(name);
	BPath path;
	if (find_directory(which, &path) == B_OK)
		item->SetPath(path.Path());
	item->SetCustom(DestinationItem::kStandard);
	fList->AddItem(item);
}

bool
DestinationListWin::_SelectionEditable() const
{
	// With no selection the index is -1, ItemAt() gives NULL and so does the cast, so the answer
	// is false.
	DestinationItem* item
	    = dynamic_cast<DestinationItem*>(fList->ItemAt(fList->CurrentSelection()));
	if (item == nullptr)
		return false;
	return item->Custom() == DestinationItem::kCustom
	    || (item->Custom() == DestinationItem::kCommonCustom && fCommonEditable);
}

void
DestinationListWin::ItemSelected()
{
	if (!Lock())
		return;
	int32 selected = fList->CurrentSelection();
	if (selected >= 0) {
		// Only a real row is remembered, so a cleared selection does not lose the place AddPaths()
		// returns to.
		fLastSelection = selected;
		bool editable = _SelectionEditable();
		fModifyButton->SetEnabled(editable);
		fRemoveButton->SetEnabled(editable);
		fAddButton->SetEnabled(true);
		fShowButton->SetEnabled(true);
	}
	_CloseDialog();
	Unlock();
}

void
DestinationListWin::ItemInvocated()
{
	if (fList->CurrentSelection() < 0)
		return;
	// A double click on a standard folder, or on a common one that may not be edited, opens no
	// dialog.
	if (_SelectionEditable())
		ModifyCustom();
	fShowButton->SetEnabled(true);
}

void
DestinationListWin::AddCustom()
{
	CustomDestinations();
	ButtonsEnabled(false);
}

void
DestinationListWin::ModifyCustom()
{
	if (!Lock())
		return;
	DestinationItem* item
	    = dynamic_cast<DestinationItem*>(fList->ItemAt(fList->CurrentSelection()));
	// The row holds only texts, so the folder itself is looked up by name. If none is found,
	// nothing opens and a dialog already open stays.
	CustomFolder* folder
	    = item != nullptr && fFolders != nullptr ? fFolders->Find(item->Name()) : nullptr;
	if (folder != nullptr) {
		// A dialog opened for another row goes; this one shows the folder.
		_CloseDialog();
		CustomDestinationWin* dialog = new CustomDestinationWin(BMessenger(this));
		// The fields are filled and the messenger is stored before Show() sets the dialog's thread
		// running, so it never appears with the values for adding.
		dialog->SetFields(*folder);
		fDialog = BMessenger(dialog);
		dialog->SetPosition(LibWindow::SP_CENTER);
		dialog->Show();
		ButtonsEnabled(false);
	}
	Unlock();
}

void
DestinationListWin::CustomDestinations()
{
	// The messenger stops being valid once the dialog has gone, so a new one is opened then.
	if (fDialog.IsValid()) {
		fDialog.SendMessage(CustomDestinationWin::kBringToFront);
		return;
	}
	CustomDestinationWin* dialog = new CustomDestinationWin(BMessenger(this));
	fDialog = BMessenger(dialog);
	dialog->SetPosition(LibWindow::SP_CENTER);
	dialog->Show();
}

void
DestinationListWin::RemoveCustom()
{
	if (!Lock())
		return;
	// Does not check whether the row may be removed: it relies on ItemSelected() keeping the
	// button off for other rows.
	DestinationItem* item
	    = dynamic_cast<DestinationItem*>(fList->ItemAt(fList->CurrentSelection()));
	if (item == nullptr) {
		Unlock();
		return;
	}
	LibString name(item->Name());
	LibString text;
	text.Formatted("Are you certain you wisth to remove '%s'?", (const char*)name);
	BAlert* alert = new BAlert("", text, "No", "Yes", nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
	alert->SetShortcut(0, 'n');
	alert->SetShortcut(1, 'y');
	// Go() waits for the answer and returns the index of the button, 0 for "No" and 1 for "Yes".
	// The row stays until the target refreshes the list.
	if (alert->Go() == 1) {
		BMessage request(CustomFolders::kRemoveRequest);
		request.AddString("name", name);
		fTarget.SendMessage(&request);
	}
	Unlock();
}

void
DestinationListWin::ShowFolder()
{
	DestinationItem* item
	    = dynamic_cast<DestinationItem*>(fList->ItemAt(fList->CurrentSelection()));
	if (item == nullptr)
		return;
	if (item->Path().Length() == 0 || !LibOpenEntry(item->Path()))
		LibError("The folder '%s' does not exists.", (const char*)item->Path());
}

void
DestinationListWin::ButtonsEnabled(const bool& on)
{
	fAddButton->SetEnabled(on);
	fModifyButton->SetEnabled(on);
	fRemoveButton->SetEnabled(on);
	fShowButton->SetEnabled(on);
}

void
DestinationListWin::_CloseDialog()
{
	// The dialog quits in its own thread, never under a handler of its own
	// that is still running.
	if (fDialog.IsValid())
		fDialog.SendMessage(CustomDestinationWin::kClose);
	// Cleared at once, without waiting for the dialog to quit, so that CustomDestinations() opens
	// a new dialog instead of raising one that is closing.
	fDialog = BMessenger();
}
