/*
 * Keeps one marked section per tag in a start-up script. Put and Remove read the whole script,
 * edit it in memory with Cut and give the result to WriteBeside, which swaps in a complete new
 * file; Has runs Cut on a copy that is then dropped. A section is recognised by the exact text of
 * its marker lines, so a change to their wording would leave sections already installed unfound.
 */
#include "ScriptSections.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string
Home()
{
	const char* home = getenv("HOME");
	return home != nullptr ? home : "/";
}

bool
ReadText(const std::string& path, std::string& text)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	std::ostringstream all;
	all << in.rdbuf();
	text = all.str();
	return true;
}

// The marker tag never spans lines.
std::string
OneLine(const std::string& tag)
{
	// A line break would split the marker: "A\nB" becomes "A B". Adding and finding both pass
	// through here, so they agree.
	std::string line;
	for (char c : tag)
		line += (c == '\n' || c == '\r') ? ' ' : c;
	return line;
}

// Cuts the section out of text; true when it was there.
bool
Cut(std::string& text, const std::string& tag)
{
	std::string begin = ScriptSections::BeginMarker(tag) + "\n";
	std::string end = ScriptSections::EndMarker(tag) + "\n";
	size_t from = std::string::npos;
	for (size_t at = text.find(begin); at != std::string::npos; at = text.find(begin, at + 1)) {
		// The marker counts only at the start of a line, so the same text further along a line is
		// passed over.
		if (at == 0 || text[at - 1] == '\n') {
			from = at;
			break;
		}
	}
	if (from == std::string::npos)
		return false;
	// Without an end marker nothing is cut, since erasing to the end of the file could take lines
	// that are not the installer's.
	size_t to = text.find(end, from + begin.size());
	if (to == std::string::npos)
		return false;
	text.erase(from, to + end.size() - from);
	return true;
}

bool
WriteBeside(const std::string& path, const std::string& text, std::string& error)
{
	struct stat st;
	mode_t mode = 0644;
	bool existed = stat(path.c_str(), &st) == 0;
	if (existed)
		mode = st.st_mode & 07777;
	// The new file lies in the same folder, so the rename stays on one file system and other
	// programs see either the old script or the whole new one.
	std::string temporary = path + ".ostrel-new";
	int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
	if (fd < 0) {
		error = "cannot write '" + path + "': " + strerror(errno);
		return false;
	}
	// The data must be on disk before the rename, or a crash could leave the script's name on an
	// incomplete file.
	bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size()) && fsync(fd) == 0;
	ok = close(fd) == 0 && ok;
	// The umask may have narrowed the mode given to open, so an existing script gets its exact
	// permissions back. A new script keeps 0644 less the umask.
	if (ok && existed)
		ok = fchmodat(AT_FDCWD, temporary.c_str(), mode, 0) == 0;
	if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
		error = "cannot write '" + path + "': " + strerror(errno);
		unlink(temporary.c_str());
		return false;
	}
	return true;
}

} // namespace

// An unknown field gives an empty string, which is not a usable path.
std::string
ScriptSections::ScriptFor(const std::string& field, bool systemWide)
{
	if (field == "edit_bootscript")
		return systemWide ? "/etc/rc.local" : Home() + "/.xsessionrc";
	if (field == "edit_setup_env")
		return systemWide ? "/etc/profile" : Home() + "/.profile";
	if (field == "edit_profile")
		return systemWide ? "/etc/bash.bashrc" : Home() + "/.bashrc";
	return std::string();
}

std::string
ScriptSections::BeginMarker(const std::string& tag)
{
	return "# >>> " + OneLine(tag) + " >>> (added by its installer; removed by its uninstaller)";
}

std::string
ScriptSections::EndMarker(const std::string& tag)
{
	return "# <<< " + OneLine(tag) + " <<<";
}

bool
ScriptSections::Put(const std::string& path, const std::string& tag, const std::string& contents,
    std::string& error)
{
	std::string text;
	// A missing script leaves the text empty, and the section becomes the whole file.
	ReadText(path, text);
	// The old section goes first, so a reinstall replaces it; the new one goes to the end of the
	// script.
	Cut(text, tag);
	// An unfinished last line would run into the begin marker, and Cut would then not find it at a
	// line start.
	if (!text.empty() && text.back() != '\n')
		text += "\n";
	text += BeginMarker(tag) + "\n" + contents;
	if (!contents.empty() && contents.back() != '\n')
		text += "\n";
	text += EndMarker(tag) + "\n";
	return WriteBeside(path, text, error);
}

bool
ScriptSections::Remove(const std::string& path, const std::string& tag, std::string& error)
{
	std::string text;
	if (!ReadText(path, text))
		return true;
	// Without a section there is nothing to write, and the script stays untouched.
	if (!Cut(text, tag))
		return true;
	return WriteBeside(path, text, error);
}

bool
ScriptSections::Has(const std::string& path, const std::string& tag)
{
	std::string text;
	if (!ReadText(path, text))
		return false;
	return Cut(text, tag);
}
