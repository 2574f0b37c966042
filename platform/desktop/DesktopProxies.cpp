/*
 * Turns messages sent to the desktop shell or the web browser into calls of the desktop functions.
 * vn_desktop_proxy chooses a looper class by signature, and Ensure keeps a looper of that class in
 * a static slot, starting one when the slot's messenger is not valid. Each looper then works
 * through its messages in its own thread and discards the status of the desktop calls.
 */
#include "DesktopProxies.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <AppDefs.h>
#include <Entry.h>
#include <FileUri.h>
#include <Looper.h>
#include <Message.h>
#include <Path.h>
#include <Roster.h>

#include "Desktop.h"

namespace {

const uint32 kShowInfoCommand = 'Tinf';

bool
StartsWithNoCase(const char* text, const char* prefix)
{
	return strncasecmp(text, prefix, strlen(prefix)) == 0;
}

// The desktop shell: opens entries, or shows their information.
class DesktopShellProxy : public BLooper {
public:
	DesktopShellProxy() :
	    BLooper("desktop shell")
	{
	}

	void
	MessageReceived(BMessage* message) override
	{
		if (message->what != B_REFS_RECEIVED && message->what != kShowInfoCommand) {
			BLooper::MessageReceived(message);
			return;
		}
		entry_ref ref;
		for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
			if (message->what == kShowInfoCommand)
				(void)vn_desktop_show_info(ref);
			else {
				// A ref that yields no path is skipped, and the remaining refs are still opened.
				BPath path(&ref);
				if (path.InitCheck() == B_OK)
					(void)vn_desktop_open(path.Path());
			}
		}
	}
};

// The web browser: opens the addresses of its arguments.
class BrowserProxy : public BLooper {
public:
	BrowserProxy() :
	    BLooper("web browser")
	{
	}

	void
	MessageReceived(BMessage* message) override
	{
		if (message->what != B_ARGV_RECEIVED) {
			BLooper::MessageReceived(message);
			return;
		}
		// The first string is the program's own name.
		const char* arg = nullptr;
		for (int32 i = 1; message->FindString("argv", i, &arg) == B_OK; i++) {
			if (vn_desktop_browser_accepts(arg))
				(void)vn_desktop_open_url(arg);
			else
				fprintf(stderr, "web browser: not opening the address \"%s\"\n", arg);
		}
	}
};

std::mutex sLock;
BMessenger sShell;
BMessenger sBrowser;

// The stand-in in slot, made (and started) when it is missing or gone.
template <class Proxy>
BMessenger
Ensure(BMessenger& slot)
{
	// Held across both the check and the start, so two threads asking at once share one looper
	// instead of starting two.
	std::lock_guard<std::mutex> guard(sLock);
	if (!slot.IsValid()) {
		Proxy* proxy = new Proxy();
		slot = BMessenger(proxy);
		if (proxy->Run() < 0) {
			// The slot is emptied first so that it keeps no messenger to the looper about to go; a
			// looper is disposed of with Quit, not delete.
			slot = BMessenger();
			proxy->Quit();
		}
	}
	return slot;
}

} // namespace

status_t
vn_desktop_proxy(const char* signature, BMessenger* messenger)
{
	if (signature == nullptr || messenger == nullptr)
		return B_BAD_VALUE;
	BMessenger found;
	if (strcasecmp(signature, BRoster::kDesktopShellSignature) == 0)
		found = Ensure<DesktopShellProxy>(sShell);
	else if (strcasecmp(signature, BRoster::kBrowserSignature) == 0)
		found = Ensure<BrowserProxy>(sBrowser);
	if (!found.IsValid())
		return B_ERROR;
	*messenger = found;
	return B_OK;
}

bool
vn_desktop_browser_accepts(const char* url)
{
	if (url == nullptr)
		return false;
	static const char* const kSchemes[] = { "http://", "https://", "mailto:" };
	for (const char* scheme : kSchemes) {
		if (StartsWithNoCase(url, scheme) && url[strlen(scheme)] != '\0')
			return true;
	}
	if (!StartsWithNoCase(url, "file:"))
		return false;
	// Local documents (help pages): only files and folders that exist.
	std::string path = vn_path_from_file_uri(url);
	struct stat st;
	// stat follows links, so a link to a folder passes; a device, socket or pipe does not.
	return !path.empty() && stat(path.c_str(), &st) == 0
	    && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}
