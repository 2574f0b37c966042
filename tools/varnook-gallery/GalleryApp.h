#pragma once

// GalleryApp: the gallery program's application. It opens the gallery
// window and the widgets window, shows the tips the picture buttons
// announce, and opens the widgets window again on request (Window menu).

#include <cstdio>

#include <Application.h>
#include <Messenger.h>

#include "LibTipManager.h"

class GalleryApp : public BApplication {
public:
	/// Opens (or brings to the front) the widgets window.
	static constexpr uint32 kShowWidgets = 'gwdg';
	/// Opens (or brings to the front) the document framework's window.
	static constexpr uint32 kShowDocument = 'gdoc';

	/// With openTable the gallery opens its table window at once.
	explicit GalleryApp(FILE* output = stdout, bool openTable = false);
	~GalleryApp() override;

	void ReadyToRun() override;
	void MessageReceived(BMessage* message) override;

private:
	void _ShowWidgets();
	void _ShowDocument();

	FILE* fOutput;
	bool fOpenTable;
	LibTipManager fTips;
	BMessenger fWidgets;
	BMessenger fDocument;
};
