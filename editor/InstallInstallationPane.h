#pragma once

// InstallInstallationPane: the "Installation" pane of the project window. It
// hosts the install file list in a scroll view, an instruction line and the
// buttons that add files (through an open panel) and remove the selected
// one. It has no configuration fields of its own: the project window writes
// and reads the install list directly. Every user action goes to the project
// window as a command, which calls back into the pane.

#include <Box.h>

class BScrollView;
class BStringView;
class InstallListView;
class LibFilePanel;
class LibPictureButton;

class InstallInstallationPane : public BBox {
public:
	// The commands the pane and its list send to the project window.
	static constexpr uint32 kItemSelected = 2001;
	static constexpr uint32 kAttributeChanged = 2002;
	static constexpr uint32 kAddFiles = 2003;
	static constexpr uint32 kFilesChosen = 2004;
	static constexpr uint32 kRemoveFile = 2005;

	static constexpr const char* kInstructions
	    = "Add or Remove files from the +/- buttons, or drag the desired files into the list";

	explicit InstallInstallationPane(BRect frame);
	~InstallInstallationPane() override;

	/// One file row per scroll step.
	void AttachedToWindow() override;

	/// Enables the remove button exactly when a row is selected.
	void ItemSelected();
	/// Shows the open panel (made on first use) for files and folders.
	void AddFile();
	/// Adds the files chosen in the panel (the refs of message, or the
	/// panel's selection), hides the panel and posts 1010 to the window.
	void AddedFiles(BMessage* message = nullptr);
	/// Asks, then removes the file of the selected row; false when nothing was removed.
	bool RemoveFile();

	InstallListView*
	InstallList() const
	{
		return fList;
	}
	LibFilePanel*
	FilePanel() const
	{
		return fPanel;
	}

private:
	BStringView* fInstructions;
	InstallListView* fList;
	BScrollView* fScroll;
	LibPictureButton* fAddButton;
	LibPictureButton* fRemoveButton;
	LibFilePanel* fPanel;
};
