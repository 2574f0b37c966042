#include "Desktop.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Launch.h"

namespace {

const char* kLauncherVariable = "VARNOOK_DESKTOP_LAUNCHER";
const char* kFileManagerName = "org.freedesktop.FileManager1";
const char* kFileManagerPath = "/org/freedesktop/FileManager1";
const char* kShowProperties = "org.freedesktop.FileManager1.ShowItemProperties";

// Percent-encodes every byte except the unreserved characters and those in
// keep; non-ASCII bytes are encoded one by one, as URIs carry UTF-8.
std::string
percent_encode(const char* text, const char* keep)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string result;
	for (const unsigned char* c = (const unsigned char*)text; *c != '\0'; c++) {
		if (isalnum(*c) || strchr("-._~", *c) != nullptr || (*c != '\0' && strchr(keep, *c))) {
			result += char(*c);
		} else {
			result += '%';
			result += kHex[*c >> 4];
			result += kHex[*c & 0xf];
		}
	}
	return result;
}

// An absolute path never looks like an option or an address to a helper.
bool
absolute_path(const char* path, std::string& absolute)
{
	if (path[0] == '/') {
		absolute = path;
		return true;
	}
	char* cwd = getcwd(nullptr, 0);
	if (cwd == nullptr)
		return false;
	absolute = cwd;
	free(cwd);
	if (absolute.empty() || absolute.back() != '/')
		absolute += '/';
	absolute += path;
	return true;
}

// "scheme:" with a scheme of at least two characters, as in "https:" or "mailto:".
bool
has_scheme(const char* text)
{
	if (!isalpha((unsigned char)text[0]))
		return false;
	const char* c = text + 1;
	while (isalnum((unsigned char)*c) || *c == '+' || *c == '-' || *c == '.')
		c++;
	return *c == ':' && c - text >= 2;
}

bool
launcher(std::string& program, status_t& status)
{
	const char* name = getenv(kLauncherVariable);
	if (name == nullptr || name[0] == '\0')
		return false;
	if (!vn_find_program(name, program)) {
		status = B_LAUNCH_FAILED_APP_NOT_FOUND;
		program.clear();
	}
	return true;
}

status_t
run_launcher(const std::string& program, const char* verb, const std::string& argument)
{
	if (program.empty())
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	const char* argv[] = {program.c_str(), verb, argument.c_str(), nullptr};
	int exitStatus = -1;
	status_t status = vn_run_program(argv, &exitStatus);
	if (status != B_OK)
		return status;
	return exitStatus == 0 ? B_OK : B_LAUNCH_FAILED;
}

// xdg-open for an absolute path or an address with a scheme.
status_t
xdg_open(const char* verb, const std::string& target)
{
	std::string program;
	status_t status = B_OK;
	if (launcher(program, status))
		return status != B_OK ? status : run_launcher(program, verb, target);
	if (!vn_find_program("xdg-open", program))
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	const char* argv[] = {program.c_str(), target.c_str(), nullptr};
	return vn_start_program(argv);
}

bool
session_bus_available()
{
	const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
	if (address != nullptr && address[0] != '\0')
		return true;
	const char* runtime = getenv("XDG_RUNTIME_DIR");
	if (runtime == nullptr || runtime[0] == '\0')
		return false;
	struct stat st;
	return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

status_t
vn_desktop_open(const char* pathOrUrl)
{
	if (pathOrUrl == nullptr || pathOrUrl[0] == '\0')
		return B_BAD_VALUE;
	struct stat st;
	// A relative name such as "notes:old" that exists is a file, not an address.
	if (pathOrUrl[0] != '/' && has_scheme(pathOrUrl) && stat(pathOrUrl, &st) != 0)
		return vn_desktop_open_url(pathOrUrl);
	std::string path;
	if (!absolute_path(pathOrUrl, path))
		return B_ENTRY_NOT_FOUND;
	if (stat(path.c_str(), &st) != 0)
		return B_ENTRY_NOT_FOUND;
	return xdg_open("open", path);
}

status_t
vn_desktop_open_url(const char* url)
{
	if (url == nullptr || !has_scheme(url))
		return B_BAD_VALUE;
	return xdg_open("open", url);
}

status_t
vn_desktop_show_info(const entry_ref& ref)
{
	if (ref.name == nullptr || ref.directory_path() == nullptr)
		return B_BAD_VALUE;
	std::string path = ref.directory_path();
	if (path.empty() || path.back() != '/')
		path += '/';
	path += ref.name;
	return vn_desktop_show_info_path(path.c_str());
}

status_t
vn_desktop_show_info_path(const char* pathArgument)
{
	if (pathArgument == nullptr || pathArgument[0] == '\0')
		return B_BAD_VALUE;
	std::string path;
	struct stat st;
	if (!absolute_path(pathArgument, path) || lstat(path.c_str(), &st) != 0)
		return B_ENTRY_NOT_FOUND;

	std::string program;
	status_t status = B_OK;
	if (launcher(program, status))
		return status != B_OK ? status : run_launcher(program, "info", path);

	if (!session_bus_available())
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	// Every byte that could mean something to the tools (',' separates the
	// items of a dbus-send array, quotes end a gdbus string) is encoded.
	std::string uri = "file://" + percent_encode(path.c_str(), "/");
	if (vn_find_program("dbus-send", program)) {
		std::string destination = std::string("--dest=") + kFileManagerName;
		std::string items = "array:string:" + uri;
		const char* argv[] = {program.c_str(), "--session", "--type=method_call",
			destination.c_str(), kFileManagerPath, kShowProperties, items.c_str(), "string:",
			nullptr};
		return vn_start_program(argv);
	}
	if (vn_find_program("gdbus", program)) {
		std::string items = "['" + uri + "']";
		const char* argv[] = {program.c_str(), "call", "--session", "--dest", kFileManagerName,
			"--object-path", kFileManagerPath, "--method", kShowProperties, items.c_str(), "''",
			nullptr};
		return vn_start_program(argv);
	}
	return B_LAUNCH_FAILED_APP_NOT_FOUND;
}

status_t
vn_desktop_mail(const char* address, const char* subject, const char* body)
{
	if (address == nullptr)
		return B_BAD_VALUE;
	std::string url;
	if (strncmp(address, "mailto:", 7) == 0) {
		url = address;
	} else {
		// '?', '&' and '#' in the address are encoded so that it cannot add
		// header fields of its own.
		url = "mailto:" + percent_encode(address, "@+!$'*,;=");
	}
	char separator = strchr(url.c_str(), '?') != nullptr ? '&' : '?';
	if (subject != nullptr && subject[0] != '\0') {
		url += separator;
		url += "subject=" + percent_encode(subject, "");
		separator = '&';
	}
	if (body != nullptr && body[0] != '\0') {
		url += separator;
		url += "body=" + percent_encode(body, "");
	}
	return xdg_open("mail", url);
}
