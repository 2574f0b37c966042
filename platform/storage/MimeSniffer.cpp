/*
 * Works out a MIME type from the kind of node, then the ELF header, the name and the content.
 * SniffType and SniffTypeAt settle everything but regular files from stat data, then read the head
 * of the file and pass it to SniffContent, which decides between name patterns and content rules.
 * The rules sit in one process-wide database that database() loads on first use. Nothing changes
 * it afterwards, so lookups read it without a lock, and later changes to the environment or the
 * rule files have no effect on a running process.
 */
#include "MimeSniffer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Mime.h"
#include "StoragePaths.h"

namespace vn_storage {

namespace {

	// Bytes of a file read for content rules; rules that look further are skipped.
	const size_t kMaxSniffBytes = 64 * 1024;
	// Bytes examined by the text check.
	const size_t kTextSniffBytes = 4096;
	// Glob weights below this are too weak to beat the content rules.
	const int kStrongGlobWeight = 50;

	// One name pattern. It is kept in lower case unless caseSensitive is set; literal marks a
	// pattern without wildcards, which is compared directly instead of through fnmatch.
	struct GlobRule {
		int weight;
		std::string type;
		std::string pattern;
		bool caseSensitive;
		bool literal;
	};

	// One content test: value must be found at one of range consecutive positions from offset on.
	// An empty mask means that all bits count. The nesting of matchlets is given by indent alone.
	struct Matchlet {
		int indent;
		uint32 offset;
		uint32 range;
		uint32 wordSize;
		std::string value;
		std::string mask;
	};

	struct MagicRule {
		int priority;
		std::string type;
		// Must stay in file order, because tree_matches reads the tree from the order and the
		// indents.
		std::vector<Matchlet> matchlets;
	};

	struct Database {
		std::vector<GlobRule> globs;
		std::vector<MagicRule> magic;
	};

	std::once_flag sLoadOnce;
	// Null until database() has run the load; kept until the process ends.
	Database* sDatabase = nullptr;

	std::string lower(std::string text)
	{
		for (char& c : text)
			c = char(tolower(uint8(c)));
		return text;
	}

	// A line reads weight:type:pattern, with optional flags after a third colon. For example
	// 50:text/x-c++src:*.C:cs gives weight 50, pattern *.C and a case-sensitive rule. A file that
	// cannot be opened adds no rules.
	void load_globs(const std::string& path, Database* db)
	{
		std::ifstream file(path);
		std::string line;
		while (std::getline(file, line)) {
			if (line.empty() || line[0] == '#')
				continue;
			size_t first = line.find(':');
			// Without a first colon second becomes npos too, so the one test below rejects both
			// kinds of short line.
			size_t second = first == std::string::npos ? first : line.find(':', first + 1);
			if (second == std::string::npos)
				continue;
			GlobRule rule;
			rule.weight = atoi(line.substr(0, first).c_str());
			rule.type = line.substr(first + 1, second - first - 1);
			std::string rest = line.substr(second + 1);
			size_t third = rest.find(':');
			rule.pattern = rest.substr(0, third);
			std::string flags = third == std::string::npos ? std::string() : rest.substr(third + 1);
			rule.caseSensitive = flags.find("cs") != std::string::npos;
			if (rule.pattern.empty() || rule.type.empty() || rule.type == "__NOGLOBS__")
				continue;
			// glob_type folds the name for these rules, so an unfolded *.JPG would match nothing.
			if (!rule.caseSensitive)
				rule.pattern = lower(rule.pattern);
			rule.literal = rule.pattern.find_first_of("*?[") == std::string::npos;
			db->globs.push_back(rule);
		}
	}

	// Reads a decimal number at pos; false when there is none.
	bool read_number(const std::string& data, size_t* pos, uint32* number)
	{
		size_t start = *pos;
		uint64 value = 0;
		while (*pos < data.size() && isdigit(uint8(data[*pos]))) {
			value = value * 10 + uint64(data[*pos] - '0');
			// Tested after each digit, so the 64-bit value is stopped long before it could wrap.
			if (value > 0xffffffffu)
				return false;
			(*pos)++;
		}
		*number = uint32(value);
		return *pos > start;
	}

	// Parses one matchlet line at pos; leaves pos after its newline.
	bool parse_matchlet(const std::string& data, size_t* pos, Matchlet* matchlet)
	{
		uint32 indent = 0;
		// A line that starts with > has no indent number and stays at level 0. The caller
		// guarantees that pos is inside the data.
		if (data[*pos] != '>' && !read_number(data, pos, &indent))
			return false;
		if (*pos >= data.size() || data[*pos] != '>')
			return false;
		(*pos)++;
		if (!read_number(data, pos, &matchlet->offset))
			return false;
		if (*pos + 3 > data.size() || data[*pos] != '=')
			return false;
		// The length is a big-endian 16-bit number: bytes 1 and 4 give 260. The value is taken by
		// count, because it may hold newlines itself.
		size_t length = (size_t(uint8(data[*pos + 1])) << 8) | size_t(uint8(data[*pos + 2]));
		*pos += 3;
		if (*pos + length > data.size())
			return false;
		matchlet->indent = int(indent);
		matchlet->value = data.substr(*pos, length);
		*pos += length;
		// Defaults for a line without the + and ~ parts: one position, single bytes.
		matchlet->range = 1;
		matchlet->wordSize = 1;
		while (*pos < data.size() && data[*pos] != '\n') {
			char c = data[(*pos)++];
			if (c == '&') {
				// The mask has no length of its own; it is as long as the value.
				if (*pos + length > data.size())
					return false;
				matchlet->mask = data.substr(*pos, length);
				*pos += length;
			} else if (c == '~') {
				if (!read_number(data, pos, &matchlet->wordSize))
					return false;
			} else if (c == '+') {
				if (!read_number(data, pos, &matchlet->range))
					return false;
			} else
				return false;
		}
		if (*pos >= data.size())
			return false;
		(*pos)++;
		// Multi-byte words are stored big-endian; compare them in host order.
		if ((matchlet->wordSize == 2 || matchlet->wordSize == 4)
				&& matchlet->value.size() % matchlet->wordSize == 0) {
			// With word size 2 the bytes 12 34 56 78 become 34 12 78 56. The mask is turned the
			// same way, so that each mask byte stays with its value byte.
			for (size_t at = 0; at < matchlet->value.size(); at += matchlet->wordSize) {
				std::reverse(matchlet->value.begin() + at,
						matchlet->value.begin() + at + matchlet->wordSize);
				if (!matchlet->mask.empty())
					std::reverse(matchlet->mask.begin() + at,
							matchlet->mask.begin() + at + matchlet->wordSize);
			}
		}
		// A range of 0 would test no position and an empty value would match any bytes, so both
		// count as damage.
		return matchlet->range > 0 && !matchlet->value.empty();
	}

	// Walks the file section by section: a [priority:type] head, then matchlets up to the next
	// bracket. A rule is added only when all its matchlets parsed, since a partial list could
	// match files that the full rule refuses.
	void load_magic(const std::string& path, Database* db)
	{
		std::ifstream file(path, std::ios::binary);
		std::stringstream buffer;
		buffer << file.rdbuf();
		std::string data = buffer.str();
		const char header[] = "MIME-Magic\0\n";
		// The header contains a zero byte, so strlen would stop early; sizeof less the terminator
		// gives its 12 bytes.
		const size_t headerSize = sizeof(header) - 1;
		if (data.size() < headerSize || memcmp(data.data(), header, headerSize) != 0)
			return;
		size_t pos = headerSize;
		while (pos < data.size()) {
			if (data[pos] != '[') {
				// Skip to the next section after damage.
				size_t next = data.find("\n[", pos);
				if (next == std::string::npos)
					break;
				pos = next + 1;
				continue;
			}
			size_t close = data.find("]\n", pos);
			if (close == std::string::npos)
				break;
			std::string head = data.substr(pos + 1, close - pos - 1);
			pos = close + 2;
			size_t colon = head.find(':');
			if (colon == std::string::npos)
				continue;
			MagicRule rule;
			rule.priority = atoi(head.substr(0, colon).c_str());
			rule.type = head.substr(colon + 1);
			bool damaged = false;
			while (pos < data.size() && data[pos] != '[') {
				Matchlet matchlet;
				if (!parse_matchlet(data, &pos, &matchlet)) {
					// pos stays where parsing stopped, and the outer loop looks for the next
					// section from there.
					damaged = true;
					break;
				}
				rule.matchlets.push_back(matchlet);
			}
			if (!damaged && !rule.matchlets.empty())
				db->magic.push_back(rule);
		}
	}

	void load_database()
	{
		sDatabase = new Database;
		std::vector<std::string> folders;
		const char* dataHome = getenv("XDG_DATA_HOME");
		if (dataHome != nullptr && dataHome[0] == '/')
			folders.push_back(dataHome);
		const char* dirs = getenv("XDG_DATA_DIRS");
		std::string list
				= dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
		std::stringstream stream(list);
		std::string item;
		while (std::getline(stream, item, ':')) {
			if (!item.empty() && item[0] == '/')
				folders.push_back(item);
		}
		// The order matters: on a full tie glob_type and magic_type keep the rule loaded first, so
		// the folder from XDG_DATA_HOME wins over the system folders.
		for (const std::string& folder : folders) {
			load_globs(Join(folder, "mime/globs2"), sDatabase);
			load_magic(Join(folder, "mime/magic"), sDatabase);
		}
	}

	const Database& database()
	{
		// Concurrent first callers wait here until the load has finished.
		std::call_once(sLoadOnce, load_database);
		return *sDatabase;
	}

	bool matchlet_matches(const Matchlet& m, const uint8* data, size_t length)
	{
		size_t size = m.value.size();
		// Offset 4 with range 3 tries the starts 4, 5 and 6. The sum is made in 64 bits because it
		// may exceed 32.
		for (uint64 start = m.offset; start < uint64(m.offset) + m.range; start++) {
			// Later starts reach even further, so the first one that runs past the data ends the
			// search.
			if (start + size > length)
				return false;
			bool equal = true;
			for (size_t i = 0; i < size && equal; i++) {
				uint8 byte = data[start + i];
				if (!m.mask.empty())
					byte &= uint8(m.mask[i]);
				uint8 want = uint8(m.value[i]);
				if (!m.mask.empty())
					want &= uint8(m.mask[i]);
				equal = byte == want;
			}
			if (equal)
				return true;
		}
		return false;
	}

	// A matchlet matches when its bytes do and, if it has nested matchlets, at
	// least one of those does too.
	bool tree_matches(
			const std::vector<Matchlet>& list, size_t index, const uint8* data, size_t length)
	{
		if (!matchlet_matches(list[index], data, length))
			return false;
		int indent = list[index].indent;
		bool hasChildren = false;
		// Children are the entries one level deeper, up to the next entry at this level or above.
		// With indents 0, 1, 2, 1, 0 the first entry has the children at index 1 and 3; index 2 is
		// reached only through index 1.
		for (size_t child = index + 1; child < list.size() && list[child].indent > indent;
				 child++) {
			if (list[child].indent != indent + 1)
				continue;
			hasChildren = true;
			if (tree_matches(list, child, data, length))
				return true;
		}
		return !hasChildren;
	}

	// The highest priority wins. Rules that cannot beat the best so far are skipped untested,
	// which also keeps the earlier of two equals. Level 0 matchlets are alternatives: one match is
	// enough.
	std::string magic_type(const uint8* data, size_t length)
	{
		const MagicRule* best = nullptr;
		for (const MagicRule& rule : database().magic) {
			if (best != nullptr && rule.priority <= best->priority)
				continue;
			for (size_t i = 0; i < rule.matchlets.size(); i++) {
				if (rule.matchlets[i].indent == 0
						&& tree_matches(rule.matchlets, i, data, length)) {
					best = &rule;
					break;
				}
			}
		}
		return best != nullptr ? best->type : std::string();
	}

	// Sets weight only when a rule matches. Among equal weights the longer pattern wins: for
	// a.tar.gz, *.tar.gz (8 characters) beats *.gz (4).
	std::string glob_type(const std::string& name, int* weight)
	{
		std::string folded = lower(name);
		const GlobRule* best = nullptr;
		for (const GlobRule& rule : database().globs) {
			const std::string& subject = rule.caseSensitive ? name : folded;
			bool matches = rule.literal ? subject == rule.pattern
											: fnmatch(rule.pattern.c_str(), subject.c_str(), 0) == 0;
			if (!matches)
				continue;
			if (best == nullptr || rule.weight > best->weight
					|| (rule.weight == best->weight && rule.pattern.size() > best->pattern.size()))
				best = &rule;
		}
		if (best == nullptr)
			return std::string();
		*weight = best->weight;
		return best->type;
	}

	bool is_elf_program(const uint8* data, size_t length)
	{
		// Bytes 16 and 17 are read below, hence at least 18.
		if (length < 18
				|| memcmp(data,
					   "\x7f"
					   "ELF",
					   4)
					!= 0)
			return false;
		// e_type follows the 16-byte identification, in the file's byte order.
		bool little = data[5] == 1;
		uint16 type
				= little ? uint16(data[16] | (data[17] << 8)) : uint16((data[16] << 8) | data[17]);
		const uint16 kExecutable = 2;
		// Position-independent programs carry this type, so it has to count; shared libraries
		// therefore get the program type as well.
		const uint16 kSharedObject = 3;
		return type == kExecutable || type == kSharedObject;
	}

	bool looks_like_text(const uint8* data, size_t length)
	{
		length = min_c(length, kTextSniffBytes);
		size_t control = 0;
		for (size_t i = 0; i < length; i++) {
			uint8 c = data[i];
			if (c == 0)
				return false;
			// Bytes from 128 up are not counted, so UTF-8 text passes.
			if (c < 32 && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != 27 && c != 8)
				control++;
		}
		// At most one byte in twenty may be a control character: of 4096 bytes, 204 pass (4080)
		// and 205 do not (4100). Empty content passes too.
		return control * 20 <= length;
	}

} // namespace

std::string
SniffContent(const std::string& leafName, const void* bytes, size_t length)
{
	const uint8* data = static_cast<const uint8*>(bytes);
	// Comes before the name, so a program called notes.txt is still typed as a program.
	if (is_elf_program(data, length))
		return B_APP_MIME_TYPE;
	int weight = 0;
	std::string type = glob_type(leafName, &weight);
	// A weight of exactly 50 is strong. A weaker match is kept as a fallback for when no content
	// rule applies.
	if (!type.empty() && weight >= kStrongGlobWeight)
		return type;
	std::string magic = length > 0 ? magic_type(data, length) : std::string();
	if (!magic.empty())
		return magic;
	if (!type.empty())
		return type;
	return looks_like_text(data, length) ? "text/plain" : B_FILE_MIME_TYPE;
}

std::string
SniffType(const std::string& path)
{
	struct stat st;
	// A failed lstat is not reported; the caller gets the generic type.
	if (lstat(path.c_str(), &st) != 0)
		return B_FILE_MIME_TYPE;
	if (S_ISLNK(st.st_mode))
		return B_SYMLINK_MIME_TYPE;
	if (S_ISDIR(st.st_mode)) {
		struct stat parent;
		std::string above = Join(path, "..");
		// A folder on another device than its parent is a mount point. The root is its own parent,
		// so there the inodes are equal.
		if (path == "/"
				|| (stat(above.c_str(), &parent) == 0
					&& (parent.st_dev != st.st_dev || parent.st_ino == st.st_ino)))
			return B_VOLUME_MIME_TYPE;
		return B_DIRECTORY_MIME_TYPE;
	}
	if (!S_ISREG(st.st_mode))
		return B_FILE_MIME_TYPE;
	std::string folder;
	std::string leaf;
	Split(path, &folder, &leaf);
	std::vector<uint8> head(min_c(size_t(st.st_size), kMaxSniffBytes));
	size_t length = 0;
	// The entry may be replaced after the lstat: O_NOFOLLOW refuses a link, and O_NONBLOCK keeps
	// the open from waiting on a FIFO.
	int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if (fd >= 0) {
		while (length < head.size()) {
			ssize_t count = read(fd, head.data() + length, head.size() - length);
			if (count < 0 && errno == EINTR)
				continue;
			// On end of file or an error, the bytes read so far are used.
			if (count <= 0)
				break;
			length += size_t(count);
		}
		close(fd);
	} else {
		// Unreadable content: the name alone decides.
		int weight = 0;
		std::string type = glob_type(leaf, &weight);
		return type.empty() ? B_FILE_MIME_TYPE : type;
	}
	return SniffContent(leaf, head.data(), length);
}

// Takes the same steps as SniffType relative to folderFd, which stays open and remains the
// caller's.
std::string
SniffTypeAt(int folderFd, const std::string& leaf)
{
	struct stat st;
	if (fstatat(folderFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
		return B_FILE_MIME_TYPE;
	if (S_ISLNK(st.st_mode))
		return B_SYMLINK_MIME_TYPE;
	if (S_ISDIR(st.st_mode)) {
		struct stat parent;
		// folderFd is the parent itself, so no path through .. is needed. If its fstat fails, the
		// entry counts as a plain folder.
		if (fstat(folderFd, &parent) == 0 && parent.st_dev != st.st_dev)
			return B_VOLUME_MIME_TYPE;
		return B_DIRECTORY_MIME_TYPE;
	}
	if (!S_ISREG(st.st_mode))
		return B_FILE_MIME_TYPE;
	std::vector<uint8> head(min_c(size_t(st.st_size), kMaxSniffBytes));
	size_t length = 0;
	int fd = openat(folderFd, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	// Without content the name decides, however weak the matching pattern is.
	if (fd < 0) {
		int weight = 0;
		std::string type = glob_type(leaf, &weight);
		return type.empty() ? B_FILE_MIME_TYPE : type;
	}
	while (length < head.size()) {
		ssize_t count = read(fd, head.data() + length, head.size() - length);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			break;
		length += size_t(count);
	}
	close(fd);
	return SniffContent(leaf, head.data(), length);
}

} // namespace vn_storage
