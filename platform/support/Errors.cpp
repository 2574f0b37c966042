/*
 * Maps status codes to fixed English text through a single switch. A code goes in and a string
 * comes straight back: no state is kept, and neither errno nor the locale plays a part. The cases
 * run from general errors through threads, messaging and launching to files and media, but their
 * order has no effect on the result.
 */
#include "Errors.h"

// Returns a string literal, so the pointer stays valid for the whole run and must be neither freed
// nor written to. The result is never NULL and can go straight into a message. Several threads may
// call this at once, since they share nothing but constant text.
const char*
strerror_be(int status)
{
	// Each label needs a value of its own, because two constants with the same number would not
	// compile. A new code without a case here gets the default text.
	switch (status) {
		case B_OK: return "No error";
		case B_ERROR: return "General error";
		case B_NO_MEMORY: return "Out of memory";
		case B_IO_ERROR: return "I/O error";
		case B_PERMISSION_DENIED: return "Permission denied";
		case B_BAD_INDEX: return "Index not in range";
		case B_BAD_TYPE: return "Bad argument type";
		case B_BAD_VALUE: return "Invalid argument";
		case B_MISMATCHED_VALUES: return "Mismatched values";
		case B_NAME_NOT_FOUND: return "Name not found";
		case B_NAME_IN_USE: return "Name in use";
		case B_TIMED_OUT: return "Operation timed out";
		case B_INTERRUPTED: return "Interrupted";
		case B_WOULD_BLOCK: return "Operation would block";
		case B_CANCELED: return "Operation canceled";
		case B_NO_INIT: return "Initialization failed";
		case B_BUSY: return "Device busy";
		case B_NOT_ALLOWED: return "Operation not allowed";
		case B_BAD_DATA: return "Bad data";
		case B_DONT_DO_THAT: return "Operation not permitted";
		case B_UNSUPPORTED: return "Not supported";
		case B_BUFFER_OVERFLOW: return "Buffer overflow";
		case B_BAD_THREAD_ID: return "Unknown thread";
		case B_BAD_THREAD_STATE: return "Thread is inappropriate state";
		case B_BAD_TEAM_ID: return "Unknown team";
		case B_BAD_PORT_ID: return "Bad port ID";
		case B_BAD_SEM_ID: return "Bad semaphore ID";
		case B_NO_MORE_THREADS: return "No more threads";
		case B_BAD_REPLY: return "Bad reply";
		case B_DUPLICATE_REPLY: return "Duplicate reply";
		case B_MESSAGE_TO_SELF: return "Message to self";
		case B_BAD_HANDLER: return "Bad handler";
		case B_ALREADY_RUNNING: return "Already running";
		case B_LAUNCH_FAILED: return "Launch failed";
		case B_AMBIGUOUS_APP_LAUNCH: return "Ambiguous app launch";
		case B_UNKNOWN_MIME_TYPE: return "Unknown MIME type";
		case B_BAD_SCRIPT_SYNTAX: return "Bad script syntax";
		case B_LAUNCH_FAILED_NO_RESOLVE_LINK: return "Could not resolve a link";
		case B_LAUNCH_FAILED_EXECUTABLE: return "File is mistakenly marked as executable";
		case B_LAUNCH_FAILED_APP_NOT_FOUND: return "Application could not be found";
		case B_LAUNCH_FAILED_APP_IN_TRASH: return "Application is in the trash";
		case B_LAUNCH_FAILED_NO_PREFERRED_APP: return "There is no preferred application for this type of file";
		case B_LAUNCH_FAILED_FILES_APP_NOT_FOUND: return "The application for this file cannot be found";
		case B_BAD_MIME_SNIFFER_RULE: return "Bad sniffer rule";
		case B_FILE_ERROR: return "Bad file descriptor";
		// A separate value from B_ENTRY_NOT_FOUND below, so the slightly different wording tells
		// which of the two was returned.
		case B_FILE_NOT_FOUND: return "No such file";
		case B_FILE_EXISTS: return "File or Directory already exists";
		case B_ENTRY_NOT_FOUND: return "No such file or directory";
		case B_NAME_TOO_LONG: return "File or Directory name too long";
		case B_NOT_A_DIRECTORY: return "Not a directory";
		case B_DIRECTORY_NOT_EMPTY: return "Directory not empty";
		case B_DEVICE_FULL: return "No space left on device";
		case B_READ_ONLY_DEVICE: return "Read-only file system";
		case B_IS_A_DIRECTORY: return "Is a directory";
		case B_NO_MORE_FDS: return "Too many open files";
		case B_CROSS_DEVICE_LINK: return "Cross-device link";
		case B_LINK_LIMIT: return "Too many symbolic links";
		case B_BUSTED_PIPE: return "Broken pipe";
		case B_UNSUPPORTED_FILE_SYSTEM: return "Unsupported file system";
		case B_FILE_TOO_LARGE: return "File too large";
		case B_NO_TRANSLATOR: return "No translator found";
		case B_ILLEGAL_DATA: return "Illegal data";
		case B_MEDIA_BAD_FORMAT: return "Bad media format";
		// The number is not part of this text, so a caller that wants to show an unlisted code has
		// to print it as well.
		default: return "Unknown error";
	}
}
