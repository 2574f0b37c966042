/*
 * Gathers facts about the computer into plain fields and turns raw codes and counts into names,
 * MHz and MB. Both constructors end in _Fill(), which does the conversions once; Description() and
 * PrintToStream() then work from the stored values. Codes outside the name tables become
 * "Unknown", and the numeric conversions are held within 0..INT32_MAX. Two free functions stand
 * apart from the class: one reads the system's name from the os-release files, the other starts a
 * helper program that asks for a shutdown or restart.
 */
#include "LibSysInfo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <Launch.h>
#include <Screen.h>

namespace {

struct Named {
	int32 value;
	const char* name;
};

const Named kProcessors[] = {
	{ 1, "601" },
	{ 2, "603" },
	{ 3, "603e" },
	{ 4, "604" },
	{ 5, "604e" },
	{ 13, "686" },
	{ 14, "AMD 29K" },
	{ 15, "x86" },
	{ 16, "MC6502" },
	{ 17, "Z80" },
	{ 18, "Alpha" },
	{ 19, "Mips" },
	{ 20, "Hppa" },
	{ 21, "M68K" },
	{ 22, "Arm" },
	{ 23, "SH" },
	{ 24, "Sparc" },
	{ 4096, "Intel x86" },
	{ 4177, "Intel Pentium" },
	{ 4178, "Intel Pentium 75" },
	{ 4179, "Intel Pentium 486" },
	{ 4180, "Intel Pentium MMX" },
	{ 4184, "Intel Pentium MMX Model 8" },
	{ 4185, "Intel Pentium 75-486" },
	{ 4193, "Intel Pentium Pro" },
	{ 4195, "Intel Pentium II" },
	{ 4197, "Intel Pentium II m5" },
	{ 4198, "Intel Pentium Celeron" },
	{ 4199, "Intel Pentium III" },
	{ 4352, "AMD x86" },
	{ 4432, "AMD K5 m0" },
	{ 4433, "AMD K5 m1" },
	{ 4434, "AMD K5 m2" },
	{ 4435, "AMD K5 m3" },
	{ 4438, "AMD K6 m6" },
	{ 4439, "AMD K6 m7" },
	{ 4440, "AMD K6 m8" },
	{ 4441, "AMD K6 m9" },
	{ 4608, "Cyrix x86" },
	{ 4692, "Cyrix GXm" },
	{ 4704, "Cyrix 6 x86MX" },
	{ 4948, "IDT WinChip C6" },
	{ 4952, "IDT WinChip 2" },
	{ 5120, "Rise x86" },
	{ 5200, "Rise mP6" },
};

// Indexed directly by the platform_type value, 0 to 13, so the order of the names matters.
const char* const kPlatforms[] = { "BeBox", "Mac", "AT Clone", "Eniac", "Apple II", "Cray",
	"Lisa", "TI 994A", "Timex Sinclair", "Orac 1", "Hal", "Besm 6", "MK 61", "Nintendo 64" };

const Named kDepths[] = {
	{ B_NO_COLOR_SPACE, "No color" },
	{ B_GRAY1, "1 bit gray" },
	{ B_GRAY8, "8 bit gray" },
	{ B_RGB24, "24 bit color" },
	{ B_CMAP8, "8 bit color" },
	{ B_RGB16, "16 bit color" },
	{ B_RGB32, "32 bit color" },
	{ B_RGB15, "15 bit color" },
};

const char* kUnknown = "Unknown";
const int64 kPageBytes = 4096;

// Narrows to int32 with both ends held: negative values become 0, too large ones INT32_MAX.
int32
clamp32(int64 value)
{
	if (value > INT32_MAX)
		return INT32_MAX;
	if (value < 0)
		return 0;
	return int32(value);
}

// Frame edges are positions of pixels that both belong to the screen, hence the added 1: edges 0
// and 1023 give 1024.
int32
pixels(float from, float to)
{
	return clamp32(int64(std::ceil(to - from)) + 1);
}

} // namespace

LibSysInfo::LibSysInfo()
{
	system_info info;
	// The result of get_system_info() is not looked at. Should it fill in nothing, the zeroes turn
	// into 0 MHz, 0 MB and an empty build text.
	memset(&info, 0, sizeof(info));
	get_system_info(&info);
	BScreen screen(B_MAIN_SCREEN_ID);
	_Fill(info, screen.ColorSpace(), screen.Frame());
}

LibSysInfo::LibSysInfo(const system_info& info, color_space screenSpace, BRect screenFrame)
{
	_Fill(info, screenSpace, screenFrame);
}

LibSysInfo::~LibSysInfo() { }

void
LibSysInfo::_Fill(const system_info& info, color_space screenSpace, BRect screenFrame)
{
	fScreenSpace = screenSpace;
	fCpuCount = info.cpu_count;
	fCpuType = ProcessorName(int32(info.cpu_type));
	fPlatform = PlatformName(int32(info.platform_type));
	fScreenWidth = pixels(screenFrame.left, screenFrame.right);
	fScreenHeight = pixels(screenFrame.top, screenFrame.bottom);
	fCpuRevision = info.cpu_revision;
	fCpuClock = MegaHertz(info.cpu_clock_speed);
	fBusClock = MegaHertz(info.bus_clock_speed);
	// Without a build time the date stands alone, with no comma after it.
	if (info.kernel_build_time[0] != '\0')
		fKernelBuild.Formatted("%s, %s", info.kernel_build_date, info.kernel_build_time);
	else
		fKernelBuild = info.kernel_build_date;
	fMemory = MegaBytes(info.max_pages);
}

void
LibSysInfo::Description(LibString& text) const
{
	text.Formatted("%s (%d-%s@%d/%dMHz) %dMB RAM", (const char*)fPlatform, int(fCpuCount),
	    (const char*)fCpuType, int(fCpuClock), int(fBusClock), int(fMemory));
}

const char*
LibSysInfo::ScreenDepthStr() const
{
	return DepthName(fScreenSpace);
}

void
LibSysInfo::PrintToStream() const
{
	LibString text;
	Description(text);
	fprintf(stderr, "%s\n", (const char*)text);
	fprintf(stderr, "%s, %dx%d\n", ScreenDepthStr(), int(fScreenWidth), int(fScreenHeight));
}

const char*
LibSysInfo::ProcessorName(int32 cpuType)
{
	// A search rather than an index, because the codes have wide gaps between them.
	for (const Named& n : kProcessors) {
		if (n.value == cpuType)
			return n.name;
	}
	return kUnknown;
}

const char*
LibSysInfo::PlatformName(int32 platformType)
{
	if (platformType < 0 || platformType >= int32(sizeof(kPlatforms) / sizeof(kPlatforms[0])))
		return kUnknown;
	return kPlatforms[platformType];
}

const char*
LibSysInfo::DepthName(color_space space)
{
	for (const Named& n : kDepths) {
		if (n.value == int32(space))
			return n.name;
	}
	return kUnknown;
}

int32
LibSysInfo::MegaHertz(int64 hertz)
{
	if (hertz <= 0)
		return 0;
	int64 mega = hertz / 1000000;
	// Exactly one half rounds down: 2400500000 Hz gives 2400, one hertz more gives 2401.
	if (hertz % 1000000 > 500000)
		mega++;
	return clamp32(mega);
}

int32
LibSysInfo::MegaBytes(int64 pages)
{
	if (pages <= 0)
		return 0;
	// In 64 bits: a machine with 16 GB or more overflows 32-bit arithmetic.
	if (pages > INT64_MAX / kPageBytes)
		return INT32_MAX;
	// 262144 pages are 1073741824 bytes, which gives 1024 MB; a started megabyte is cut off.
	return clamp32(pages * kPageBytes / 1048576);
}

void
LibGetOSVersion(LibString& version)
{
	// The second path is tried when the first cannot be opened or yields no name.
	for (const char* path : { "/etc/os-release", "/usr/lib/os-release" }) {
		FILE* file = fopen(path, "re");
		if (file == nullptr)
			continue;
		char line[512];
		std::string name;
		while (fgets(line, sizeof(line), file) != nullptr) {
			if (strncmp(line, "PRETTY_NAME=", 12) != 0)
				continue;
			name = line + 12;
			// fgets() keeps the line end, which would hide the closing quote from the test below.
			while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
				name.pop_back();
			// The size test keeps a lone quote character from counting as both the opening and the
			// closing one.
			if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'')
			    && name.back() == name.front())
				name = name.substr(1, name.size() - 2);
			break;
		}
		fclose(file);
		if (!name.empty()) {
			version = name.c_str();
			return;
		}
	}
}

status_t
LibShutdown(bool restart)
{
	const char* action = restart ? "reboot" : "poweroff";
	std::string program;
	// An empty value counts as unset. A launcher that is set but not found returns an error and
	// does not go on to the real session, so a test run with a wrong path leaves the machine up.
	const char* launcher = getenv("VARNOOK_DESKTOP_LAUNCHER");
	if (launcher != nullptr && launcher[0] != '\0') {
		// Tests: the recording launcher stands in for the session.
		if (!vn_find_program(launcher, program))
			return B_LAUNCH_FAILED_APP_NOT_FOUND;
		const char* argv[] = { program.c_str(), "power", action, nullptr };
		return vn_start_program(argv);
	}
	// The session's login manager, which asks for authorisation where needed.
	if (vn_find_program("dbus-send", program)) {
		const char* method = restart ? "org.freedesktop.login1.Manager.Reboot"
		                             : "org.freedesktop.login1.Manager.PowerOff";
		// The last argument is the method's interactive flag, which permits the login manager to
		// ask the user for authorisation.
		const char* argv[] = { program.c_str(), "--system", "--type=method_call",
			"--dest=org.freedesktop.login1", "/org/freedesktop/login1", method, "boolean:true",
			nullptr };
		// A failure to start is returned as it is; systemctl is tried when dbus-send is not found,
		// not when it fails.
		return vn_start_program(argv);
	}
	if (vn_find_program("systemctl", program)) {
		// systemctl takes the same words, reboot and poweroff, as its commands.
		const char* argv[] = { program.c_str(), action, nullptr };
		return vn_start_program(argv);
	}
	return B_LAUNCH_FAILED_APP_NOT_FOUND;
}
