/*
 * Strips scheme and host from a file address, then decodes the rest in one pass, so a decoded '?'
 * or '%' stays plain text.
 */
#include "FileUri.h"

#include <cstring>
#include <strings.h>

namespace {

int
hex_value(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

} // namespace

std::string
vn_path_from_file_uri(const char* uri)
{
	const char* scheme = "file:";
	if (uri == nullptr || strncasecmp(uri, scheme, strlen(scheme)) != 0)
		return std::string();
	std::string rest(uri + strlen(scheme));
	if (rest.compare(0, 2, "//") == 0) {
		rest.erase(0, 2);
		// Erases the host name but not its slash, which becomes the root of the path.
		if (strncasecmp(rest.c_str(), "localhost/", strlen("localhost/")) == 0)
			rest.erase(0, strlen("localhost"));
		else if (rest.empty() || rest[0] != '/')
			return std::string();
	}
	if (rest.empty() || rest[0] != '/')
		return std::string();
	std::string path;
	for (size_t i = 0; i < rest.size(); i++) {
		// A '%' lacking two hex digits is copied unchanged.
		if (rest[i] == '%' && i + 2 < rest.size() && hex_value(rest[i + 1]) >= 0
		    && hex_value(rest[i + 2]) >= 0) {
			// For "%41" this is 4 * 16 + 1 = 65, 'A'.
			char c = char(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2]));
			if (c == '\0')
				return std::string();
			path += c;
			i += 2;
		} else if (rest[i] == '?' || rest[i] == '#')
			break;
		else
			path += rest[i];
	}
	return path;
}
