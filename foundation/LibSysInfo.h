#pragma once

// LibSysInfo: the facts about this computer that the about and system
// windows show and that the requirements take as defaults: the main
// screen's size and depth, the processors, the kind of machine, the kernel's
// build and the installed memory. The constructor reads them; a second
// constructor takes them as given (for checks of the arithmetic).
//
// Also the operating system's version text and the hand-over to the
// desktop session for shutting the computer down.

#include <GraphicsDefs.h>
#include <OS.h>
#include <Rect.h>
#include <SupportDefs.h>

#include "LibString.h"

class LibSysInfo {
public:
	/// Reads this machine (get_system_info, the main screen).
	LibSysInfo();
	/// The facts of info and of a screen with that frame and colour space.
	LibSysInfo(const system_info& info, color_space screenSpace, BRect screenFrame);
	LibSysInfo(const LibSysInfo& other) = default;
	virtual ~LibSysInfo();

	LibSysInfo& operator=(const LibSysInfo& other) = default;

	/// "%s (%d-%s@%d/%dMHz) %dMB RAM": platform, processors, processor type,
	/// processor clock, bus clock, memory.
	void Description(LibString& text) const;
	/// The screen depth's name ("32 bit color", ...).
	const char* ScreenDepthStr() const;
	/// The description, then "<depth>, <width>x<height>", to standard error.
	void PrintToStream() const;

	/// The name of a cpu_type value ("Unknown" for any other).
	static const char* ProcessorName(int32 cpuType);
	/// The name of a platform_type value ("Unknown" above 13).
	static const char* PlatformName(int32 platformType);
	/// The name of a colour space ("Unknown" for any other).
	static const char* DepthName(color_space space);
	/// Hz as MHz, rounded up only when the fraction exceeds one half.
	static int32 MegaHertz(int64 hertz);
	/// Installed memory in MB from pages of 4096 bytes, clamped to 32 bits.
	static int32 MegaBytes(int64 pages);

	color_space fScreenSpace;
	int32 fCpuCount;
	LibString fCpuType;
	LibString fPlatform;
	int32 fScreenWidth;
	int32 fScreenHeight;
	int32 fCpuRevision;
	int32 fCpuClock;
	int32 fBusClock;
	LibString fKernelBuild;
	int32 fMemory;

private:
	void _Fill(const system_info& info, color_space screenSpace, BRect screenFrame);
};

/// The operating system's version text (the distribution's name and release,
/// as /etc/os-release gives it); version is left unchanged when it cannot be read.
void LibGetOSVersion(LibString& version);

/// Asks the desktop session to shut the computer down (restart: to restart
/// it), without waiting. The session asks the user as it always does. With
/// VARNOOK_DESKTOP_LAUNCHER set, that program is run as
/// "<launcher> power poweroff|reboot" instead (tests record the request).
/// B_OK when the request was handed over.
status_t LibShutdown(bool restart);
