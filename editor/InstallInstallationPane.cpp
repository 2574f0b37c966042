/*
 * Lays out the file list beside its add and remove buttons and turns their commands into calls on
 * the list. Adding takes two steps: AddFile opens the panel, and the panel's kFilesChosen is
 * answered by AddedFiles. The files live in the list; of its own the pane keeps only the panel,
 * which is reused once made.
 */
#include "InstallInstallationPane.h"

#include <Entry.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>
#include <Window.h>

#include "AddRemoveImages.h"
#include "InstallListView.h"
#include "LibFilePanel.h"
#include "LibPictureButton.h"
#include "LibRect.h"

InstallInstallationPane::InstallInstallationPane(BRect frame) :
    BBox(frame, "Installation", B_FOLLOW_LEFT | B_FOLLOW_TOP,
        B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER),
    fPanel(nullptr)
{
	SetLabel("Installation");
	BRect bounds = Bounds();

	fInstructions = new BStringView(LibRect(10, 20, 400, 13), "instructions", kInstructions);
	AddChild(fInstructions);

	// The 48 pixels left free on the right hold the scroll bar and the column of buttons.
	fList = new InstallListView(BRect(10, 35, bounds.right - 48, bounds.bottom - 10));
	fList->SetSelectionMessage(new BMessage(kItemSelected));
	fList->SetChangeCommand(kAttributeChanged);
	fScroll = new BScrollView(
	    "install_scroll_view", fList, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true, B_FANCY_BORDER);
	AddChild(fScroll);

	BRect scrollFrame = fScroll->Frame();
	const int32 size = AddRemoveImages::kSize;
	fAddButton = new LibPictureButton(BPoint(scrollFrame.right + 3, scrollFrame.top), size, size,
	    "add_button", AddRemoveImages::PlusUp(), AddRemoveImages::PlusDown(), kAddFiles, nullptr,
	    B_ONE_STATE_BUTTON, B_FOLLOW_LEFT | B_FOLLOW_TOP);
	fAddButton->AddTip('stip', "Add file or folder");
	AddChild(fAddButton);
	fRemoveButton = new LibPictureButton(
	    BPoint(scrollFrame.right + 3, fAddButton->Frame().bottom + 3), size, size, "remove_button",
	    AddRemoveImages::MinusUp(), AddRemoveImages::MinusDown(), kRemoveFile,
	    AddRemoveImages::MinusDisabled(), B_ONE_STATE_BUTTON, B_FOLLOW_LEFT | B_FOLLOW_TOP);
	fRemoveButton->AddTip('stip', "Remove file or folder");
	AddChild(fRemoveButton);

	// Sets the remove button to match the list's selection from the start.
	ItemSelected();
}

InstallInstallationPane::~InstallInstallationPane()
{
	// The panel is not a child view, so the view tree does not delete it.
	delete fPanel;
}

void
InstallInstallationPane::AttachedToWindow()
{
	BBox::AttachedToWindow();
	if (BScrollBar* bar = fScroll->ScrollBar(B_VERTICAL))
		bar->SetSteps(18, 36);
}

void
InstallInstallationPane::ItemSelected()
{
	fRemoveButton->SetEnabled(fList->CurrentSelection() >= 0);
}

void
InstallInstallationPane::AddFile()
{
	// Made here and not in the constructor because it needs Window(), which is null until the pane
	// is attached.
	if (fPanel == nullptr) {
		fPanel = new LibFilePanel(
		    B_OPEN_PANEL, Window(), kFilesChosen, B_FILE_NODE | B_DIRECTORY_NODE, true);
		fPanel->SetPanelDirectory(B_COMMON_DEVELOP_DIRECTORY);
		fPanel->Filter().AddType("application/x-vnd.Be-directory");
		fPanel->Filter().AddType("application/x-vnd.Be-volume");
		fPanel->Filter().AllowAllFiles(true);
	}
	fPanel->Show();
}

void
InstallInstallationPane::AddedFiles(BMessage* message)
{
	// The list is changed under the window's lock. Locks nest, so the window's own thread can call
	// this too; without a window nothing is added.
	BWindow* window = Window();
	if (window == nullptr || !window->Lock())
		return;
	entry_ref ref;
	if (message != nullptr && message->HasRef("refs")) {
		for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
			fList->AddFile(ref);
	} else if (fPanel != nullptr) {
		// Starts again at the first selected file, since an earlier walk may have reached the end.
		fPanel->Rewind();
		while (fPanel->GetNextSelectedRef(&ref) == B_OK)
			fList->AddFile(ref);
	}
	if (fPanel != nullptr)
		fPanel->Hide();
	window->Unlock();
	window->PostMessage(InstallListView::kFilesDropped);
}

bool
InstallInstallationPane::RemoveFile()
{
	// This index counts the full list, which is the one handed to the list's RemoveFile; it is
	// negative when no row is selected.
	int32 selected = fList->FullListCurrentSelection();
	if (selected < 0)
		return false;
	return fList->RemoveFile(selected);
}
