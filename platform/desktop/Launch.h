#pragma once

// Starting other programs. Every program is started directly with an
// argument vector: no shell ever sees the arguments, so spaces, quotes, '$'
// or newlines in a path stay part of that one argument. Standard input of the
// program is /dev/null, so a tool can never stop to ask a question.

#include <string>

#include <SupportDefs.h>

/// Runs argv[0] (an absolute path or a name looked up in PATH) with the
/// NULL-terminated argument vector and waits for it to end. exitStatus gets
/// its exit status, or -1 when a signal ended it. B_OK when the program ran;
/// B_LAUNCH_FAILED_EXECUTABLE when it could not be started.
status_t vn_run_program(const char* const argv[], int* exitStatus);

/// What a program is started with beyond its argument vector.
struct vn_launch_options {
	/// The program's working folder, set for the child only (the caller's
	/// never changes); NULL keeps the caller's.
	const char* folder = nullptr;
	/// A file opened read-only in the child as descriptor inheritedDescriptor;
	/// NULL for none.
	const char* inheritedFile = nullptr;
	int inheritedDescriptor = -1;
};

/// vn_run_program with options; B_LAUNCH_FAILED_EXECUTABLE also when the
/// folder or the inherited file cannot be set up in the child.
status_t vn_run_program(const char* const argv[], int* exitStatus, const vn_launch_options& options);

/// Starts argv[0] like vn_run_program but does not wait: the program runs in
/// a session of its own and is reaped in the background. B_OK when it started.
status_t vn_start_program(const char* const argv[]);

/// Looks a program name up in PATH (a name holding '/' is taken as it is);
/// true and path set when an executable file was found.
bool vn_find_program(const char* name, std::string& path);
