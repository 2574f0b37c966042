#pragma once

// The kernel kit: threads, teams (processes) and facts about the machine.
//
// Threads are real POSIX threads. A thread_id is the Linux thread id (the
// team_id of a process is its process id, so the first thread of a team has
// the team's id). What Linux cannot do safely is emulated cooperatively; see
// platform/README.md:
//  - spawn_thread creates the thread suspended: it waits at its start until
//    resume_thread (or wait_for_thread) lets it go.
//  - suspend_thread on a thread that has not started keeps it waiting; on a
//    running thread it takes effect at the thread's next snooze(), where the
//    thread then waits until resumed.
//  - kill_thread never cancels a thread in the middle of its code. A thread
//    that was never resumed ends without running its function; a resumed
//    (running) thread is marked killed and detached: its id is invalid from
//    then on, its snooze() calls return B_INTERRUPTED at once, and it ends
//    when its function returns.
//  - Priorities are recorded and reported, not applied to the scheduler.

#include <SupportDefs.h>

typedef int32 thread_id;
typedef int32 team_id;

/// Entry point of a spawned thread; its result is the thread's exit value.
typedef int32 (*thread_func)(void* data);

#define B_OS_NAME_LENGTH 32
#define B_PAGE_SIZE 4096

/// Stands for the calling process wherever a team_id is asked for.
#define B_CURRENT_TEAM 0

// Thread priorities.
enum {
	B_IDLE_PRIORITY = 0,
	B_LOWEST_ACTIVE_PRIORITY = 1,
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
	B_URGENT_PRIORITY = 110,
	B_REAL_TIME_PRIORITY = 120
};

#define B_FIRST_REAL_TIME_PRIORITY B_REAL_TIME_DISPLAY_PRIORITY
#define B_MAX_PRIORITY B_REAL_TIME_PRIORITY

typedef enum {
	B_THREAD_RUNNING = 1,
	B_THREAD_READY = 2,
	B_THREAD_RECEIVING = 3,
	B_THREAD_ASLEEP = 4,
	B_THREAD_SUSPENDED = 5,
	B_THREAD_WAITING = 6
} thread_state;

typedef struct {
	thread_id thread;
	team_id team;
	char name[B_OS_NAME_LENGTH];
	thread_state state;
	int32 priority;
	int32 sem;
	bigtime_t user_time; ///< microseconds
	bigtime_t kernel_time; ///< microseconds
	void* stack_base;
	void* stack_end;
} thread_info;

#define B_TEAM_ARGS_LENGTH 64

typedef struct {
	team_id team;
	int32 thread_count;
	int32 image_count;
	int32 area_count;
	thread_id debugger_nub_thread;
	int32 debugger_nub_port;
	int32 argc; ///< number of arguments the program was started with
	char args[B_TEAM_ARGS_LENGTH]; ///< the command line, arguments separated by spaces
	uid_t uid;
	gid_t gid;
} team_info;

// Processor kinds reported in system_info::cpu_type.
typedef enum {
	B_CPU_PPC_601 = 1,
	B_CPU_PPC_603 = 2,
	B_CPU_PPC_603e = 3,
	B_CPU_PPC_604 = 4,
	B_CPU_PPC_604e = 5,
	B_CPU_PPC_686 = 13,
	B_CPU_AMD_29K = 14,
	B_CPU_X86 = 15,
	B_CPU_MC6502 = 16,
	B_CPU_Z80 = 17,
	B_CPU_ALPHA = 18,
	B_CPU_MIPS = 19,
	B_CPU_HPPA = 20,
	B_CPU_M68K = 21,
	B_CPU_ARM = 22,
	B_CPU_SH = 23,
	B_CPU_SPARC = 24,
	B_CPU_INTEL_X86 = 0x1000,
	B_CPU_AMD_X86 = 0x1100,
	B_CPU_CYRIX_X86 = 0x1200,
	B_CPU_IDT_X86 = 0x1300,
	B_CPU_RISE_X86 = 0x1400
} cpu_types;

// Machine kinds reported in system_info::platform_type.
typedef enum {
	B_BEBOX_PLATFORM = 0,
	B_MAC_PLATFORM = 1,
	B_AT_CLONE_PLATFORM = 2,
	/// Any machine that is not a PC-compatible one (an ARM board, ...).
	B_OTHER_PLATFORM = 100
} platform_types;

typedef struct {
	bigtime_t boot_time; ///< microseconds since 1970-01-01 UTC
	int32 cpu_count;
	cpu_types cpu_type;
	int32 cpu_revision; ///< family, model and stepping: (family << 16) | (model << 8) | stepping
	platform_types platform_type;
	int64 cpu_clock_speed; ///< Hz, 0 when unknown
	int64 bus_clock_speed; ///< Hz, 0 when unknown (Linux does not tell)
	int64 max_pages; ///< installed memory in B_PAGE_SIZE pages
	int64 used_pages; ///< memory in use (not available) in B_PAGE_SIZE pages
	int32 used_threads; ///< threads of the whole system
	int32 used_teams; ///< processes of the whole system
	char kernel_name[B_OS_NAME_LENGTH]; ///< "Linux 6.1.0-18-amd64": system and release
	char
	    kernel_build_date[B_OS_NAME_LENGTH]; ///< "2024-02-01" or "Feb  1 2024", as the kernel tells
	char
	    kernel_build_time[B_OS_NAME_LENGTH]; ///< "12:34:56", or empty when the kernel does not tell
	int64 kernel_version; ///< release as major * 1000000 + minor * 1000 + patch
} system_info;

/// Creates a thread that waits at its start until resume_thread; returns its id or an error.
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);
/// Lets a new or suspended thread run.
status_t resume_thread(thread_id thread);
/// Suspends a thread (cooperatively: a running thread stops at its next snooze()).
status_t suspend_thread(thread_id thread);
/// Marks a thread killed and detaches it; never interrupts its code.
status_t kill_thread(thread_id thread);
/// Waits for a thread to end (starting it if it was never resumed) and gives its exit value.
status_t wait_for_thread(thread_id thread, status_t* exitValue);
/// Ends the calling thread with the given exit value (unwinding its stack).
void exit_thread(status_t status);
/// The id of the thread with the given name in this team, or of the caller for NULL;
/// B_NAME_NOT_FOUND.
thread_id find_thread(const char* name);
status_t rename_thread(thread_id thread, const char* newName);
/// Returns the thread's previous priority, or an error.
status_t set_thread_priority(thread_id thread, int32 newPriority);
status_t get_thread_info(thread_id thread, thread_info* info);
/// Steps through the threads of a team; *cookie starts at 0. B_BAD_VALUE at the end.
status_t get_next_thread_info(team_id team, int32* cookie, thread_info* info);

status_t get_team_info(team_id team, team_info* info);
status_t get_system_info(system_info* info);

/// Sleeps for the given microseconds; B_INTERRUPTED for a killed thread.
status_t snooze(bigtime_t microseconds);
/// Sleeps until the given system_time().
status_t snooze_until(bigtime_t time, int timeBase);
#define B_SYSTEM_TIMEBASE 0

/// Microseconds since an arbitrary moment (boot), monotonic.
bigtime_t system_time();
/// Seconds since 1970-01-01 UTC.
uint32 real_time_clock();
/// Microseconds since 1970-01-01 UTC.
bigtime_t real_time_clock_usecs();
