#pragma once

// AboutSysWindow: "About BeOS System", three tabs of facts about this
// computer: the machine (host name, platform, kernel build, system
// version), the screen (depth, size) and the processors (count, type,
// revision, clock). Closing it tells its owner with 'SYSQ'.

#include <Window.h>

class BLooper;
class BView;
class LibSysInfo;
class LibTabView;

class AboutSysWindow : public BWindow {
public:
	/// Posted to the owner when the window closes.
	static const uint32 kSystemClosed = 'SYSQ';

	explicit AboutSysWindow(BLooper* owner);
	/// With the facts given (for checks on a machine of known facts).
	AboutSysWindow(BLooper* owner, const LibSysInfo& info);
	virtual ~AboutSysWindow();

	bool QuitRequested() override;

	LibTabView*
	TabView() const
	{
		return fTabView;
	}

private:
	void _Build(const LibSysInfo& info);
	BView* _AddTab(const char* viewName, const char* label);
	void _AddLine(BView* tab, const char* name, const char* text);

	BLooper* fOwner;
	LibTabView* fTabView;
	float fNextLine;
	float fWidest;
};
