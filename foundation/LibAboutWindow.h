#pragma once

// LibAboutWindow: the about box ("About <name>"), 175 pixels high and as
// wide as its lines. Closing it (its close button or Escape) tells its
// owner with 'ABTQ'.

#include <Window.h>

class BLooper;
class LibAboutView;

class LibAboutWindow : public BWindow {
public:
	/// Posted to the owner when the window closes.
	static const uint32 kAboutClosed = 'ABTQ';
	static constexpr float kHeight = 175;
	static constexpr float kSideMargin = 20;

	LibAboutWindow(BLooper* owner, const char* appName, const char* releaseDate);
	virtual ~LibAboutWindow();

	bool QuitRequested() override;
	/// Escape closes the window as its close button does.
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	/// Moves the window to those workspaces.
	void UpdateWorkspace(const long& workspaces);

	LibAboutView*
	AboutView() const
	{
		return fView;
	}

private:
	BLooper* fOwner;
	LibAboutView* fView;
};
