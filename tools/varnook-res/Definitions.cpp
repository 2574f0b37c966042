/*
 * Reads a definition file into memory and writes what it describes into a program file as a single
 * change. Read parses line by line and stops at the first bad statement. Apply then opens and
 * checks the data files, gathers signature, version, types and resources as pending changes of one
 * store, and commits them last. Call Apply only after Read has succeeded, because a failed Read
 * keeps the statements it had already taken. The parsers return false with a message for the user
 * and set their result only on success; the command line uses them too, so both accept the same
 * spellings.
 */
#include "Definitions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <File.h>
#include <Message.h>
#include <Resources.h>

namespace {

// The position in this table is the number stored in version_info.variety, so the order must match
// the B_APPV_ constants: "beta" is stored as 2, "final" as 5.
const char* const kVarieties[]
	= { "development", "alpha", "beta", "gamma", "golden_master", "final" };
const size_t kPieceSize = 64 * 1024;

// The carriage return is stripped too, so a file with CRLF line ends reads the same. A line of
// blanks only becomes empty, which Read skips.
std::string
Trim(const std::string& text)
{
	size_t start = text.find_first_not_of(" \t\r");
	if (start == std::string::npos)
		return std::string();
	size_t end = text.find_last_not_of(" \t\r");
	return text.substr(start, end - start + 1);
}

// A text value: the rest of the line, without surrounding double quotes.
std::string
Unquote(const std::string& text)
{
	// The length test keeps a lone double quote as it is; it would otherwise count as both the
	// opening and the closing one.
	if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
		return text.substr(1, text.size() - 2);
	return text;
}

// Splits at spaces and tabs, with double quotes holding a word together: RAWT 5 "my file" gives
// three words. A quote counts only at the start of a word, "" gives an empty word, and a quote
// that is not closed takes the rest of the line.
std::vector<std::string>
Words(const std::string& text)
{
	std::vector<std::string> words;
	size_t i = 0;
	while (i < text.size()) {
		while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
			i++;
		if (i >= text.size())
			break;
		std::string word;
		if (text[i] == '"') {
			size_t close = text.find('"', i + 1);
			if (close == std::string::npos)
				close = text.size();
			word = text.substr(i + 1, close - i - 1);
			i = close + 1;
		} else {
			size_t end = text.find_first_of(" \t", i);
			if (end == std::string::npos)
				end = text.size();
			word = text.substr(i, end - i);
			i = end;
		}
		words.push_back(word);
	}
	return words;
}

// The first character must be a digit because strtoull itself would accept leading blanks and a
// sign, and would turn "-1" into a huge number. Trailing characters and values above UINT32_MAX
// are refused as well.
bool
ParseUnsigned(const char* text, uint32* value)
{
	if (text == nullptr || *text < '0' || *text > '9')
		return false;
	errno = 0;
	char* end = nullptr;
	unsigned long long number = strtoull(text, &end, 10);
	if (errno != 0 || *end != '\0' || number > UINT32_MAX)
		return false;
	*value = uint32(number);
	return true;
}

// A path without a slash gives ".", and a file in the root gives an empty string, so appending "/"
// and a name works in both cases.
std::string
Folder(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

std::string
StoreError(const char* path, status_t status)
{
	std::string text = std::string("cannot change ") + path + ": " + strerror_be(status);
	if (status == B_PERMISSION_DENIED || status == B_READ_ONLY_DEVICE)
		text += " (the file, or the folder that holds it, cannot be written)";
	else if (status == B_BUSY)
		text += " (another program is changing it)";
	return text;
}

// The source gives up its descriptor; otherwise both destructors would close the same number,
// which might belong to another file by then.
DataFile::DataFile(DataFile&& other) noexcept
	: path(std::move(other.path))
	, fd(other.fd)
	, size(other.size)
{
	other.fd = -1;
}

DataFile::~DataFile()
{
	if (fd >= 0)
		close(fd);
}

bool
DataFile::Open(const std::string& dataPath, const char* target, std::string* error)
{
	path = dataPath;
	// Not blocking: a FIFO must not hang the check that refuses it.
	fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
	if (fd < 0) {
		*error = "cannot read " + path + ": " + strerror(errno);
		return false;
	}
	struct stat st;
	if (fstat(fd, &st) != 0) {
		*error = "cannot read " + path + ": " + strerror(errno);
		return false;
	}
	if (!S_ISREG(st.st_mode)) {
		*error = "cannot add " + path + ": "
			+ (S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
		return false;
	}
	struct stat targetStat;
	// Device and inode are compared rather than the paths, so a link or another spelling of the
	// target is recognised too. When the target cannot be examined, this test is passed over.
	if (stat(target, &targetStat) == 0 && targetStat.st_dev == st.st_dev
		&& targetStat.st_ino == st.st_ino) {
		*error = "cannot add " + path + " to itself";
		return false;
	}
	size = st.st_size;
	return true;
}

// Copies the file in pieces of 64 KB: 150000 bytes go in as 65536, 65536 and 18928, the first
// through AddResource and the others through WriteResource at their offset. Open must have
// succeeded before. The result is only pending until the caller syncs or commits the store.
bool
DataFile::Store(BResources& resources, type_code type, int32 id, const char* name,
	const char* target, std::string* error)
{
	// Exactly the bytes the file had when it was checked: a file that grows
	// while it is read (a log, the store's own file) cannot fill the disk.
	// The first piece comes with the block, so that the store knows how
	// large it starts (and aligns a large one).
	std::vector<char> piece(kPieceSize);
	status_t status = B_OK;
	off_t done = 0;
	bool added = false;
	// The test of added lets an empty file through once, so that it still becomes a resource of
	// zero bytes.
	while (status == B_OK && (done < size || !added)) {
		size_t want = size_t(std::min<off_t>(off_t(piece.size()), size - done));
		ssize_t n = want == 0 ? 0 : pread(fd, piece.data(), want, done);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0 || (n == 0 && want > 0)) {
			// Saved first, since AbortChanges may change errno before the message is built.
			int problem = errno;
			resources.AbortChanges();
			*error = "cannot read " + path + ": "
				+ (n == 0 ? std::string("it became shorter while it was read") : strerror(problem));
			return false;
		}
		if (added)
			status = resources.WriteResource(type, id, piece.data(), done, size_t(n));
		else
			status = resources.AddResource(type, id, piece.data(), size_t(n), name);
		added = true;
		done += n;
	}
	if (status != B_OK) {
		*error = StoreError(target, status);
		return false;
	}
	return true;
}

bool
ParseTypeCode(const char* text, type_code* type, std::string* error)
{
	std::string code = text != nullptr ? text : "";
	if (code.size() == 6 && code.front() == '\'' && code.back() == '\'')
		code = code.substr(1, 4);
	// Length is tested before the 0x prefix, so a text of four characters is taken as characters:
	// "0x1F" is a code here, not the number 31.
	if (code.size() == 4) {
		*type = vn_fourcc(code[0], code[1], code[2], code[3]);
		return true;
	}
	// Something must follow the prefix; strtoull would read a bare "0x" as an empty number, giving
	// 0 without an error.
	if (code.size() > 2 && code[0] == '0' && (code[1] == 'x' || code[1] == 'X')) {
		errno = 0;
		char* end = nullptr;
		unsigned long long value = strtoull(code.c_str() + 2, &end, 16);
		if (errno == 0 && *end == '\0' && value <= UINT32_MAX) {
			*type = type_code(value);
			return true;
		}
	}
	*error = "\"" + code + "\" is not a type code (four characters such as RAWT, or 0x52415754)";
	return false;
}

bool
ParseId(const char* text, int32* id, std::string* error)
{
	errno = 0;
	char* end = nullptr;
	long long value = text != nullptr ? strtoll(text, &end, 10) : 0;
	// The null test comes first because end is still null then. The empty text needs its own test,
	// since strtoll returns 0 for it and leaves end at the terminator.
	if (text == nullptr || *text == '\0' || errno != 0 || *end != '\0' || value < INT32_MIN
		|| value > INT32_MAX) {
		*error = std::string("\"") + (text != nullptr ? text : "")
			+ "\" is not a resource id (a whole number)";
		return false;
	}
	*id = int32(value);
	return true;
}

bool
ParseVersionNumber(const char* text, version_info* version, std::string* error)
{
	std::string number = text != nullptr ? text : "";
	size_t first = number.find('.');
	size_t second = first == std::string::npos ? first : number.find('.', first + 1);
	uint32 major;
	uint32 middle;
	uint32 minor;
	if (second == std::string::npos || !ParseUnsigned(number.substr(0, first).c_str(), &major)
		|| !ParseUnsigned(number.substr(first + 1, second - first - 1).c_str(), &middle)
		|| !ParseUnsigned(number.substr(second + 1).c_str(), &minor)) {
		*error = "\"" + number + "\" is not a version number (major.middle.minor, such as 1.0.0)";
		return false;
	}
	version->major = major;
	version->middle = middle;
	version->minor = minor;
	return true;
}

bool
SetInfoText(char* target, size_t size, const char* text, const char* what, std::string* error)
{
	size_t length = strlen(text);
	if (length >= size) {
		char message[128];
		snprintf(message, sizeof(message), "the %s is %zu bytes long; at most %zu fit", what,
			length, size - 1);
		*error = message;
		return false;
	}
	// Clearing the whole field ends the text with a zero byte and leaves nothing of a longer
	// earlier text behind it.
	memset(target, 0, size);
	memcpy(target, text, length);
	return true;
}

const char*
VarietyName(uint32 variety)
{
	return variety < sizeof(kVarieties) / sizeof(kVarieties[0]) ? kVarieties[variety] : "unknown";
}

// These defaults reach a program only if some statement sets fHasVersion. A file with just
// "version 1.0.0" thus writes the final variety, internal number 0 and empty texts.
Definitions::Definitions()
	: fHasVersion(false)
	, fHasTypes(false)
{
	memset(&fVersion, 0, sizeof(fVersion));
	fVersion.variety = B_APPV_FINAL;
}

bool
Definitions::Read(const char* path, std::string* error)
{
	std::ifstream in(path);
	if (!in) {
		*error = std::string("cannot read ") + path + ": " + strerror(errno);
		return false;
	}
	std::string line;
	int number = 0;
	auto fail = [&](const std::string& text) {
		*error = std::string(path) + ":" + std::to_string(number) + ": " + text;
		return false;
	};
	while (std::getline(in, line)) {
		number++;
		line = Trim(line);
		if (line.empty() || line[0] == '#')
			continue;
		size_t space = line.find_first_of(" \t");
		std::string keyword = line.substr(0, space);
		std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
		// Only the statements with a single value use the unquoted text. The resource statement
		// splits rest itself, because its quotes belong to separate words.
		std::string text = Unquote(rest);
		std::string problem;
		if (keyword == "signature") {
			if (!BAppFileInfo::IsValidMimeType(text.c_str()))
				return fail("\"" + text + "\" is not a MIME type");
			fSignature = text;
		} else if (keyword == "version") {
			if (!ParseVersionNumber(text.c_str(), &fVersion, &problem))
				return fail(problem);
			fHasVersion = true;
		} else if (keyword == "variety") {
			bool found = false;
			for (uint32 i = 0; i < sizeof(kVarieties) / sizeof(kVarieties[0]); i++) {
				if (text == kVarieties[i]) {
					fVersion.variety = i;
					found = true;
				}
			}
			if (!found) {
				return fail("\"" + text
					+ "\" is not a variety (development, alpha, beta, gamma, golden_master, "
					  "final)");
			}
			// One statement about the version is enough to have the whole record written, so
			// "variety beta" alone stores version 0.0.0 as beta.
			fHasVersion = true;
		} else if (keyword == "internal") {
			if (!ParseUnsigned(text.c_str(), &fVersion.internal))
				return fail("\"" + text + "\" is not an internal version number");
			fHasVersion = true;
		} else if (keyword == "short_info" || keyword == "long_info") {
			bool isShort = keyword == "short_info";
			if (!SetInfoText(isShort ? fVersion.short_info : fVersion.long_info,
					isShort ? sizeof(fVersion.short_info) : sizeof(fVersion.long_info),
					text.c_str(), isShort ? "short info" : "long info", &problem))
				return fail(problem);
			fHasVersion = true;
		} else if (keyword == "type") {
			if (!BAppFileInfo::IsValidMimeType(text.c_str()))
				return fail("\"" + text + "\" is not a MIME type");
			fTypes.push_back(text);
			fHasTypes = true;
		} else if (keyword == "resource") {
			std::vector<std::string> words = Words(rest);
			if (words.size() < 3 || words.size() > 4)
				return fail("expected: resource <type> <id> <file> [<name>]");
			Resource resource;
			if (!ParseTypeCode(words[0].c_str(), &resource.type, &problem)
				|| !ParseId(words[1].c_str(), &resource.id, &problem))
				return fail(problem);
			// With the definition file build/app.def, "icon.png" becomes "build/icon.png",
			// whatever the current folder is.
			resource.file = words[2][0] == '/' ? words[2] : Folder(path) + "/" + words[2];
			resource.name = words.size() > 3 ? words[3] : std::string();
			fResources.push_back(resource);
		} else {
			return fail("unknown statement \"" + keyword + "\"");
		}
	}
	return true;
}

bool
Definitions::Apply(const char* programPath, std::string* error) const
{
	// Every data file is opened and checked before anything is written.
	std::vector<DataFile> data(fResources.size());
	for (size_t i = 0; i < fResources.size(); i++) {
		if (!data[i].Open(fResources[i].file, programPath, error))
			return false;
	}
	BFile file(programPath, B_READ_ONLY);
	if (file.InitCheck() != B_OK) {
		*error = std::string("cannot open ") + programPath + ": " + strerror_be(file.InitCheck());
		return false;
	}
	// The application's facts through their own class, the further resources
	// through its store: all of it one change of the file.
	BAppFileInfo info(&file);
	status_t status = info.InitCheck();
	// The setters of BAppFileInfo would otherwise write at once. Held back, their changes wait in
	// the same store as the resources added below.
	info.vn_HoldChanges();
	if (status == B_OK && !fSignature.empty())
		status = info.SetSignature(fSignature.c_str());
	if (status == B_OK && fHasVersion)
		status = info.SetVersionInfo(&fVersion, B_APP_VERSION_KIND);
	if (status == B_OK && fHasTypes) {
		BMessage types;
		for (const std::string& type : fTypes) {
			status = types.AddString("types", type.c_str());
			if (status != B_OK)
				break;
		}
		if (status == B_OK)
			status = info.SetSupportedTypes(&types);
	}
	if (status != B_OK) {
		info.vn_Resources()->AbortChanges();
		*error = status == B_BAD_DATA
			? std::string(programPath) + ": the resources of this file are damaged"
			: StoreError(programPath, status);
		return false;
	}
	for (size_t i = 0; i < fResources.size(); i++) {
		const Resource& resource = fResources[i];
		if (!data[i].Store(*info.vn_Resources(), resource.type, resource.id,
				resource.name.c_str(), programPath, error)) {
			// A failed read has already aborted inside DataFile::Store, but a failed write has
			// not, so the pending changes are dropped here for both.
			info.vn_Resources()->AbortChanges();
			return false;
		}
	}
	status = info.vn_Commit();
	if (status != B_OK) {
		*error = StoreError(programPath, status);
		return false;
	}
	return true;
}
