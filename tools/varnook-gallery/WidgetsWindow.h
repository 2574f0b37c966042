#pragma once

// WidgetsWindow: the gallery's window of the widget kit, every widget at a
// fixed place and named after what it holds: labelled edit fields with
// their rules, integer, decimal and unit fields, menu buttons filled from a
// message and with the standard folders, a labelled control, a tab view
// whose pages hold an add-on scroll view (a "columns" menu proxy and an item
// counter) and a text view that takes a dropped text file, and picture
// buttons with tips. It runs on its own looper like every window and
// reports each message of its widgets as one line ("edit product
// text=Ada", "menu compression item=Best") to its output stream and Log().

#include <cstdio>
#include <string>
#include <vector>

#include "LibWindow.h"

class BListView;
class ItemsCounterProxy;
class LibEditEntry;
class LibEditInt;
class LibEditNumUnits;
class LibEditReal;
class LibMenuButton;
class LibScrollView;
class LibTabView;
class LibTextView;

class WidgetsWindow : public LibWindow {
public:
	/// The commands the widgets send to the window.
	static constexpr uint32 kProduct = 'wprd';
	static constexpr uint32 kCode = 'wcod';
	static constexpr uint32 kFolder = 'wfol';
	static constexpr uint32 kCount = 'wcnt';
	static constexpr uint32 kRatio = 'wrat';
	static constexpr uint32 kSize = 'wsiz';
	static constexpr uint32 kCompression = 'wcmp';
	static constexpr uint32 kInstallTo = 'wins';
	static constexpr uint32 kLog = 'wlog';
	static constexpr uint32 kCheck = 'wchk';
	static constexpr uint32 kTab = 'wtab';
	static constexpr uint32 kColumns = 'wcol';
	static constexpr uint32 kAddRow = 'wadd';
	static constexpr uint32 kRemoveRow = 'wrem';
	static constexpr uint32 kNotes = 'wnot';
	static constexpr uint32 kNewButton = 'wnew';
	static constexpr uint32 kOpenButton = 'wopn';
	static constexpr uint32 kSaveButton = 'wsav';

	static constexpr const char* kTitle = "Widgets";

	/// Reports go to output (NULL: only to Log()).
	explicit WidgetsWindow(FILE* output = stdout);
	~WidgetsWindow() override;

	void MessageReceived(BMessage* message) override;

	/// The lines reported so far, oldest first.
	std::vector<std::string> Log() const;

private:
	void _BuildFields(BView* background);
	void _BuildTabs(BView* background);
	void _UpdateRows();
	void _Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

	FILE* fOutput;
	std::vector<std::string> fLog;
	LibEditEntry* fProduct;
	LibEditEntry* fCode;
	LibEditEntry* fFolder;
	LibEditInt* fCount;
	LibEditReal* fRatio;
	LibEditNumUnits* fSize;
	LibMenuButton* fCompression;
	LibMenuButton* fInstallTo;
	LibTabView* fTabs;
	LibScrollView* fScroll;
	BListView* fRows;
	ItemsCounterProxy* fCounter;
	LibTextView* fNotes;
	int32 fNextRow;
};
