/*
 * Collects the name, parent folder, sub folder and replace flag of a custom destination, checks
 * them, and sends them as one message to the messenger given at construction. The same dialog
 * serves two cases: it starts out adding, and SetFields(), called before Show(), fills it from a
 * folder and turns it to modifying. A request leaves the dialog open, and it quits on its own
 * Cancel button or on kClose.
 */
#include "CustomDestinationWin.h"

#include <CheckBox.h>
#include <Message.h>
#include <View.h>

#include "ActionView.h"
#include "CustomFolder.h"
#include "CustomFolders.h"
#include "LibAlert.h"
#include "LibEditEntry.h"
#include "LibEditFrame.h"
#include "LibMenuButton.h"
#include "LibRect.h"
#include "LibStdDirs.h"

namespace {

const float kWidth = 320;
const float kHeight = 147;
const short kButtonWidth = 75;

void
RefuseSeparators(LibEditEntry* entry)
{
	// ";" separates the fields of a stored folder and '"' would end a
	// quoted one, so neither may be typed or pasted.
	entry->DisallowChar(';');
	entry->DisallowChar('"');
}

} // namespace

CustomDestinationWin::CustomDestinationWin(const BMessenger& target) :
    DialogWindow(BRect(0, 0, kWidth, kHeight), "CustomDestination", 2, kButtonWidth, B_HORIZONTAL),
    fTarget(target),
    fAdding(true)
{
	SetTitle("Custom Destination");
	BView* view = ContentView();

	fName = new LibEditEntry(BPoint(110, 5), 150, "name", B_FOLLOW_LEFT | B_FOLLOW_TOP, 2);
	view->AddChild(new LibEditFrame(fName, "name_frame", "Name", 100, B_FANCY_BORDER));
	fName->SetMaxChars(25, 'W');
	RefuseSeparators(fName);

	// Lined up with the frames of the entries (labels at 8, fields at 110).
	fParent = new LibMenuButton(BPoint(8, 25), "std_dir", "Parent Folder", 102, 180,
	    B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true);
	fParent->AddStdFolders(true, 0);
	view->AddChild(fParent);

	fSubFolder = new LibEditEntry(BPoint(110, 55), 200, "sub_dir", B_FOLLOW_LEFT | B_FOLLOW_TOP, 2);
	view->AddChild(
	    new LibEditFrame(fSubFolder, "sub_dir_frame", "Sub Folder", 100, B_FANCY_BORDER));
	fSubFolder->SetMaxChars(60, 'W');
	RefuseSeparators(fSubFolder);

	fReplace
	    = new BCheckBox(LibRect(10, 77, 200, 15), "replace", "Replace Folder if Exists", nullptr);
	fReplace->SetValue(B_CONTROL_ON);
	view->AddChild(fReplace);

	Actions()->CreateButton(0, "cancel", "Cancel", kCancel);
	Actions()->CreateButton(1, "add", "Add", kAddRequest);
	Actions()->MakeDefault();
}

CustomDestinationWin::~CustomDestinationWin() { }

void
CustomDestinationWin::Show()
{
	// The window that opens the dialog runs in another thread, so the views are touched only under
	// this window's lock.
	if (Lock()) {
		fName->MakeFocus(true);
		Unlock();
	}
	DialogWindow::Show();
}

void
CustomDestinationWin::SetFields(const CustomFolder& folder)
{
	if (!Lock())
		return;
	Actions()->SetLabel("add", "Modify");
	fAdding = false;
	// Kept without the "CC:" prefix and sent back as "orig_name", so the receiver can tell which
	// folder to change even when the name was edited.
	fOldName = folder.Name();
	LibString name;
	if (folder.CommonDef())
		name = kCommonPrefix;
	name += folder.Name();
	fName->SetText(name);
	LibString parent;
	if (LibGetStdDirName(directory_which(folder.ParentFolder()), parent))
		fParent->SetText(parent);
	fSubFolder->SetText(folder.SubFolder());
	fReplace->SetValue(folder.Replace() ? B_CONTROL_ON : B_CONTROL_OFF);
	Unlock();
}

void
CustomDestinationWin::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kAddRequest:
			_SendRequest();
			break;
		case kCancel:
			// Sent before Quit(), because Quit() does not return when a window calls it from its
			// own thread. The value equals DestinationListWin::kDialogCancelled, so the two
			// constants must stay the same.
			fTarget.SendMessage(kCancel);
			Quit();
			break;
		case kClose:
			Quit();
			break;
		case kBringToFront:
			Pop();
			break;
		default:
			DialogWindow::MessageReceived(message);
			break;
	}
}

void
CustomDestinationWin::_SendRequest()
{
	LibString name(fName->Text());
	name.StripLeadingSpaces();
	name.StripTrailingSpaces();
	if (name.Length() == 0) {
		LibError("A Name is required.");
		fName->MakeFocus(true);
		return;
	}
	LibString sub(fSubFolder->Text());
	sub.StripLeadingSpaces();
	sub.StripTrailingSpaces();
	if (sub.Length() == 0) {
		LibError("Sub Folder needs to contain something.");
		fSubFolder->MakeFocus(true);
		return;
	}
	// Gives the parent a defined value before the menu's text is looked up.
	directory_which parent = B_DESKTOP_DIRECTORY;
	LibGetStdDirName(fParent->Text(), parent);

	bool special = false;
	if (name.BeginsWith(kCommonPrefix)) {
		// The 3 is the length of kCommonPrefix and must change with it. "CC: Tools" becomes "
		// Tools", then "Tools" with special set, while "CC:" alone leaves nothing and is refused.
		name.FromIndex(3);
		name.StripLeadingSpaces();
		special = true;
		if (name.Length() == 0) {
			LibError("A Name is required.");
			fName->MakeFocus(true);
			return;
		}
	} else if (name == CustomFolders::kStartUpName) {
		LibError("%s is a reserved destination.", CustomFolders::kStartUpName);
		fName->MakeFocus(true);
		return;
	}

	BMessage request(kAddRequest);
	// Tells the receiver how to read the request: when adding, "orig_name" is empty, and when
	// modifying it holds the name the folder had in SetFields().
	request.AddBool("add", fAdding);
	request.AddString("name", name);
	request.AddString("orig_name", fAdding ? "" : (const char*)fOldName);
	request.AddInt32("parent", int32(parent));
	request.AddString("sub", sub);
	request.AddBool("replace", fReplace->Value() == B_CONTROL_ON);
	request.AddBool("special", special);
	fTarget.SendMessage(&request);
}
