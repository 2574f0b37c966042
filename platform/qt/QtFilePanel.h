#pragma once

// QtFilePanel: the display side of a BFilePanel (internal to the layer). It
// places the display's widget-based file dialog inside the panel's own
// window, below its menu bar, and puts a filtering model between the dialog
// and the file system so that the panel's ref filter decides every entry the
// dialog lists. The user's confirmations and cancellations go back to the
// panel (vn_Choose, vn_ChooseSave, vn_Cancel). GUI thread only. No display
// types appear here; the Qt side is in QtFilePanel.cpp.

#include <memory>
#include <string>
#include <vector>

#include <SupportDefs.h>

class BFilePanel;
class BWindow;

namespace vn_gui {

class QtFilePanel {
public:
	QtFilePanel(BFilePanel* panel, BWindow* window);
	~QtFilePanel();

	/// Puts the dialog into the window's display window (after its first Show)
	/// at topInset pixels below the top.
	void Attach(float topInset);
	void SetDirectory(const char* path);
	/// The folder shown now (absolute).
	std::string Directory() const;
	void SetSaveText(const char* text);
	void SetAcceptLabel(const char* label);
	void SetCancelLabel(const char* label);
	/// Applies the panel's mode and flavours (single or multiple choice).
	void SetMultiple(bool multiple);
	/// Filters the shown folder again.
	void Refresh();
	/// The names listed in the shown folder (empty until it was read).
	std::vector<std::string> ListedNames() const;
	/// The chosen name typed into a save panel.
	std::string SaveText() const;
	/// Presses the dialog's confirm button with these paths selected (the
	/// same path a confirmation by the user takes).
	bool Confirm(const std::vector<std::string>& paths, std::string* why);
	bool ConfirmSave(const std::string& folder, const std::string& name, std::string* why);
	/// Presses the dialog's cancel button.
	void Cancel();
	/// Types text into the name field key by key, as the keyboard does, then
	/// presses Enter where the keyboard would send it when confirm.
	bool TypeName(const std::string& text, bool confirm);
	/// Saves the panel's display window (its menu bar and the dialog) as a PNG.
	bool SaveImage(const char* path);

	struct Impl;

private:
	std::unique_ptr<Impl> fImpl;
};

/// Fills in the file panel members of the test hooks (once).
void RegisterFilePanelHooks();

} // namespace vn_gui
