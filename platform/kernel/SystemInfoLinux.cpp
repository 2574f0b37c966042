// Facts about the machine for get_system_info, from the Linux kernel.

#include "OS.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "ProcFiles.h"

namespace {

// The value after "key:" on the first line of a /proc file that starts with key.
bool FindValue(const std::string& text, const char* key, std::string& value)
{
	size_t keyLength = strlen(key);
	size_t start = 0;
	while (start < text.size()) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		if (text.compare(start, keyLength, key) == 0) {
			size_t colon = text.find(':', start);
			if (colon != std::string::npos && colon < end) {
				size_t from = colon + 1;
				while (from < end && (text[from] == ' ' || text[from] == '\t'))
					from++;
				value = text.substr(from, end - from);
				return true;
			}
		}
		start = end + 1;
	}
	return false;
}

void CopyText(char* target, const std::string& text)
{
	strncpy(target, text.c_str(), B_OS_NAME_LENGTH - 1);
	target[B_OS_NAME_LENGTH - 1] = '\0';
}

void FillProcessor(system_info* info)
{
	// The first processor's lines hold all that is read here; the kernel
	// writes the lines of every processor for a whole read, which takes a
	// while on a machine of many cores.
	std::string cpuinfo;
	vn_proc::ReadFile("/proc/cpuinfo", cpuinfo, 4096);
	std::string value;

#if defined(__x86_64__) || defined(__i386__)
	info->platform_type = B_AT_CLONE_PLATFORM;
	info->cpu_type = B_CPU_X86;
	if (FindValue(cpuinfo, "vendor_id", value)) {
		if (value == "GenuineIntel")
			info->cpu_type = B_CPU_INTEL_X86;
		else if (value == "AuthenticAMD")
			info->cpu_type = B_CPU_AMD_X86;
		else if (value == "CyrixInstead")
			info->cpu_type = B_CPU_CYRIX_X86;
		else if (value == "CentaurHauls")
			info->cpu_type = B_CPU_IDT_X86;
		else if (value == "RiseRiseRise")
			info->cpu_type = B_CPU_RISE_X86;
	}
	int32 family = FindValue(cpuinfo, "cpu family", value) ? atoi(value.c_str()) : 0;
	int32 model = FindValue(cpuinfo, "model", value) ? atoi(value.c_str()) : 0;
	int32 stepping = FindValue(cpuinfo, "stepping", value) ? atoi(value.c_str()) : 0;
	info->cpu_revision = ((family & 0xffff) << 16) | ((model & 0xff) << 8) | (stepping & 0xff);
#elif defined(__arm__) || defined(__aarch64__)
	info->platform_type = B_OTHER_PLATFORM;
	info->cpu_type = B_CPU_ARM;
	info->cpu_revision
	    = FindValue(cpuinfo, "CPU revision", value) ? int32(strtol(value.c_str(), NULL, 0)) : 0;
#else
	info->platform_type = B_OTHER_PLATFORM;
	info->cpu_type = cpu_types(0);
	info->cpu_revision = 0;
#endif

	// The highest clock the processor runs at, else the current one.
	std::string frequency;
	if (vn_proc::ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", frequency)
	    && atoll(frequency.c_str()) > 0) {
		info->cpu_clock_speed = int64(atoll(frequency.c_str())) * 1000;
	} else if (FindValue(cpuinfo, "cpu MHz", value)) {
		info->cpu_clock_speed = int64(llround(strtod(value.c_str(), NULL) * 1000000.0));
	}
	info->bus_clock_speed = 0;
}

void FillMemory(system_info* info)
{
	// MemAvailable is what programs can still get; without it (old
	// kernels) free memory stands in.
	std::string meminfo;
	std::string value;
	int64 total = 0;
	int64 available = -1;
	if (vn_proc::ReadFile("/proc/meminfo", meminfo)) {
		if (FindValue(meminfo, "MemTotal", value))
			total = int64(atoll(value.c_str())) * 1024;
		if (FindValue(meminfo, "MemAvailable", value))
			available = int64(atoll(value.c_str())) * 1024;
	}
	struct sysinfo system;
	if (total <= 0 && sysinfo(&system) == 0) {
		total = int64(system.totalram) * system.mem_unit;
		available = int64(system.freeram) * system.mem_unit;
	}
	if (available < 0 || available > total)
		available = total;
	info->max_pages = total / B_PAGE_SIZE;
	info->used_pages = (total - available) / B_PAGE_SIZE;
}

const char* const kMonths[]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// The build date and time in the kernel's version text: either
// "... (2024-02-01)" or "... Thu Feb  1 12:34:56 UTC 2024".
void FillBuild(system_info* info, const char* version)
{
	std::string text = version;
	std::string date;
	std::string time;
	size_t open = text.rfind('(');
	size_t close = text.rfind(')');
	if (open != std::string::npos && close != std::string::npos && close > open + 1
	    && close - open - 1 == 10 && text[open + 5] == '-')
		date = text.substr(open + 1, 10);
	for (int month = 0; date.empty() && month < 12; month++) {
		size_t at = text.find(std::string(" ") + kMonths[month] + " ");
		if (at == std::string::npos)
			continue;
		int day = 0;
		int hour = 0;
		int minute = 0;
		int second = 0;
		char zone[16] = "";
		int year = 0;
		if (sscanf(text.c_str() + at + 5, "%d %d:%d:%d %15s %d", &day, &hour, &minute, &second,
		        zone, &year)
		    == 6) {
			char buffer[B_OS_NAME_LENGTH];
			snprintf(buffer, sizeof(buffer), "%s %2d %d", kMonths[month], day, year);
			date = buffer;
			snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", hour, minute, second);
			time = buffer;
		}
	}
	if (date.empty())
		date = text;
	CopyText(info->kernel_build_date, date);
	CopyText(info->kernel_build_time, time);
}

} // namespace

status_t get_system_info(system_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	memset(info, 0, sizeof(*info));

	long processors = sysconf(_SC_NPROCESSORS_ONLN);
	info->cpu_count = int32(processors > 0 ? processors : 1);
	// The processor's facts do not change while the program runs: they are
	// read once (reading /proc/cpuinfo takes a while on a machine of many cores).
	static system_info sProcessor;
	static std::once_flag sProcessorOnce;
	std::call_once(sProcessorOnce, [] { FillProcessor(&sProcessor); });
	info->platform_type = sProcessor.platform_type;
	info->cpu_type = sProcessor.cpu_type;
	info->cpu_revision = sProcessor.cpu_revision;
	info->cpu_clock_speed = sProcessor.cpu_clock_speed;
	info->bus_clock_speed = sProcessor.bus_clock_speed;
	FillMemory(info);

	struct sysinfo system;
	if (sysinfo(&system) == 0) {
		info->boot_time = real_time_clock_usecs() - bigtime_t(system.uptime) * 1000000;
		info->used_threads = system.procs;
	}
	info->used_teams = vn_proc::CountTeams();

	struct utsname names;
	if (uname(&names) == 0) {
		CopyText(info->kernel_name, std::string(names.sysname) + " " + names.release);
		FillBuild(info, names.version);
		int major = 0;
		int minor = 0;
		int patch = 0;
		sscanf(names.release, "%d.%d.%d", &major, &minor, &patch);
		info->kernel_version = int64(major) * 1000000 + minor * 1000 + patch;
	}
	return B_OK;
}
