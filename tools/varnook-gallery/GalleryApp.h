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

	explicit GalleryApp(FILE* output = stdout);
	~GalleryApp() override;

	void ReadyToRun() override;
	void MessageReceived(BMessage* message) override;

private:
	void _ShowWidgets();

	FILE* fOutput;
	LibTipManager fTips;
	BMessenger fWidgets;
};
