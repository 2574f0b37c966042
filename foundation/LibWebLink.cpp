/*
 * Passes web addresses and mail drafts to other programs and builds file addresses. The two mail
 * functions differ in transport: EmailTo launches by signature with a B_ARGV_RECEIVED message,
 * EmailToCommand starts the executable with an argument vector. Both turn to vn_desktop_mail when
 * the signature is NULL or the roster cannot find it.
 */
#include "LibWebLink.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <AppDefs.h>
#include <Desktop.h>
#include <Entry.h>
#include <Launch.h>
#include <Message.h>
#include <Messenger.h>
#include <Path.h>
#include <Roster.h>

namespace {

const char* kBrowserName = "NetPositive";
const char* kMailName = "EMail";

} // namespace

status_t
WebLinkTo(const char* url)
{
	if (url == nullptr || url[0] == '\0')
		return B_BAD_VALUE;
	BMessage argv(B_ARGV_RECEIVED);
	// The first argument is by convention the program's own name, so the address comes second and
	// argc counts both.
	argv.AddString("argv", kBrowserName);
	argv.AddString("argv", url);
	argv.AddInt32("argc", 2);
	BMessenger browser(BRoster::kBrowserSignature);
	if (browser.IsValid()) {
		// Posted, not waited for: the browser takes its time on its own.
		return browser.SendMessage(&argv);
	}
	return BRoster().Launch(BRoster::kBrowserSignature, &argv);
}

status_t
EmailTo(const char* address, const char* subject, const char* body, const char* signature)
{
	if (address == nullptr || address[0] == '\0')
		return B_BAD_VALUE;
	BMessage argv(B_ARGV_RECEIVED);
	argv.AddString("argv", kMailName);
	std::string to = std::string("mailto:") + address;
	argv.AddString("argv", to.c_str());
	// Starts with the program name and the mailto: address; subject and body add one each, so a
	// draft with both ends at argc 4.
	int32 count = 2;
	if (subject != nullptr) {
		// Option and value travel as one string here, while EmailToCommand passes them as two
		// arguments.
		std::string part = std::string("-subject \"") + subject + "\"";
		argv.AddString("argv", part.c_str());
		count++;
	}
	if (body != nullptr) {
		std::string part = std::string("-body \"") + body + "\"";
		argv.AddString("argv", part.c_str());
		count++;
	}
	argv.AddInt32("argc", count);
	argv.PrintToStream();
	entry_ref app;
	if (signature != nullptr && BRoster().FindApp(signature, &app) == B_OK)
		return BRoster().Launch(signature, &argv);
	return vn_desktop_mail(address, subject, body);
}

status_t
EmailToCommand(const char* address, const char* subject, const char* body, const char* signature)
{
	if (address == nullptr || address[0] == '\0')
		return B_BAD_VALUE;
	entry_ref app;
	if (signature == nullptr || BRoster().FindApp(signature, &app) != B_OK)
		return vn_desktop_mail(address, subject, body);
	BPath path(&app);
	if (path.InitCheck() != B_OK)
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	std::string to = std::string("mailto:") + address;
	// The vector only borrows its strings, so path and to must stay alive until the program has
	// been started.
	std::vector<const char*> args { path.Path(), to.c_str() };
	if (subject != nullptr) {
		args.push_back("-subject");
		args.push_back(subject);
	}
	if (body != nullptr) {
		args.push_back("-body");
		args.push_back(body);
	}
	args.push_back(nullptr);
	return vn_start_program(args.data());
}

LibString
LibFileUrl(const char* path)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string url = "file://";
	for (const unsigned char* c = (const unsigned char*)(path != nullptr ? path : ""); *c != '\0';
	     c++) {
		if (isalnum(*c) || strchr("-._~/", *c) != nullptr) {
			url += char(*c);
		} else {
			// High nibble first: a space, 0x20, becomes %20.
			url += '%';
			url += kHex[*c >> 4];
			url += kHex[*c & 0xf];
		}
	}
	return LibString(url.c_str());
}
