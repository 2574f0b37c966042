// varnook-res: lists, adds, extracts and removes the resources of a file,
// shows and sets a program's signature, version and supported types, and
// applies a definition file (the build writes the program's own resources
// with it). Every failure says why on standard error and ends with status 1;
// wrong usage ends with status 2.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <AppFileInfo.h>
#include <File.h>
#include <Message.h>
#include <Resources.h>
#include <StorageDefs.h>

#include "Definitions.h"

namespace {

const size_t kPieceSize = 64 * 1024;

const char* sProgram = "varnook-res";

void
Usage()
{
	// Each usage line takes one sProgram argument, so a new command needs a further one below.
	fprintf(stderr,
		"usage: %s list <file>\n"
		"       %s add <file> <type> <id> <data file> [<name>]\n"
		"       %s extract <file> <type> <id> <output file>\n"
		"       %s remove <file> <type> <id>\n"
		"       %s signature <file> [<signature>]\n"
		"       %s version <file> [<major.middle.minor> [<short info> [<long info>]]]\n"
		"       %s types <file> [<MIME type>...]\n"
		"       %s apply <file> <definition file>\n"
		"<type> is a four-character code such as RAWT; <id> a number.\n",
		sProgram, sProgram, sProgram, sProgram, sProgram, sProgram, sProgram, sProgram);
}

// Declared apart from the definition to carry the format attribute, which lets the compiler check
// the arguments against the format.
int Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Returns the exit status 1, so that a command can report and end in one statement: return
// Fail(...).
int
Fail(const char* format, ...)
{
	fprintf(stderr, "%s: ", sProgram);
	va_list args;
	va_start(args, format);
	vfprintf(stderr, format, args);
	va_end(args);
	fputc('\n', stderr);
	return 1;
}

// Takes the bytes from the highest down, so 0x52415754 prints as RAWT. If one byte is not
// printable ASCII, the whole code is printed as a number, such as 0x00000001, a form ParseTypeCode
// reads back.
std::string
TypeText(type_code type)
{
	char text[5];
	bool printable = true;
	for (int i = 0; i < 4; i++) {
		text[i] = char((type >> (24 - 8 * i)) & 0xff);
		if (text[i] < ' ' || text[i] > '~')
			printable = false;
	}
	text[4] = '\0';
	if (printable)
		return std::string(text);
	char hex[16];
	snprintf(hex, sizeof(hex), "0x%08x", type);
	return hex;
}

// A name as printed: control characters and backslashes escaped, so that a
// file cannot move the terminal's cursor or fake a line of the listing.
std::string
Escaped(const char* text)
{
	std::string out;
	for (const char* p = text; *p != '\0'; p++) {
		// Without the cast, bytes from 0x80 up would be negative where char is signed and would be
		// escaped as control characters; this way UTF-8 names print unchanged. An escape byte
		// becomes \x1b.
		unsigned char c = static_cast<unsigned char>(*p);
		if (c == '\\')
			out += "\\\\";
		else if (c == '\n')
			out += "\\n";
		else if (c == '\t')
			out += "\\t";
		else if (c < 0x20 || c == 0x7f) {
			char escape[8];
			snprintf(escape, sizeof(escape), "\\x%02x", c);
			out += escape;
		} else
			out += char(c);
	}
	return out;
}

// Binds the resources of a file. Files are opened read-only: the store
// opens them for writing itself when a change is made, and copes with a
// running program, which cannot be opened for writing.
class Store {
public:
	// The constructor cannot report a failure, so it keeps the first one in fStatus; call Check
	// before using fResources. Passing false to SetTo keeps the resources the file already has.
	Store(const char* path)
		: fPath(path)
		, fFile(path, B_READ_ONLY)
	{
		fStatus = fFile.InitCheck();
		if (fStatus == B_OK)
			fStatus = fResources.SetTo(&fFile, false);
	}

	// Returns 0 or the exit status after reporting, which callers hand straight on. Damaged
	// resources get their own text, because the file itself did open.
	int
	Check() const
	{
		if (fStatus == B_BAD_DATA)
			return Fail("%s: the resources of this file are damaged", fPath);
		if (fStatus != B_OK)
			return Fail("cannot open %s: %s", fPath, strerror_be(fStatus));
		return 0;
	}

	/// Writes the changes; reports a failure the way the user needs it.
	int
	Finish()
	{
		status_t status = fResources.Sync();
		if (status != B_OK)
			return WriteFailed(status);
		return 0;
	}

	int
	WriteFailed(status_t status) const
	{
		return Fail("%s", StoreError(fPath, status).c_str());
	}

	// The path is not copied, so the caller's string must outlive the object. fFile stands before
	// fResources because members are destroyed in reverse order: the resources go while their file
	// still exists.
	const char* fPath;
	BFile fFile;
	BResources fResources;
	status_t fStatus;
};

int
List(const char* path)
{
	Store store(path);
	if (int result = store.Check())
		return result;
	type_code type;
	int32 id;
	const char* name;
	size_t length;
	// Walks the resources by index until GetResourceInfo returns false; a file without resources
	// prints nothing and still succeeds.
	for (int32 i = 0; store.fResources.GetResourceInfo(i, &type, &id, &name, &length); i++)
		printf("%s %11d %12zu %s\n", TypeText(type).c_str(), id, length, Escaped(name).c_str());
	return 0;
}

// The data file is checked before the store is opened, so a folder, a missing file or the target
// itself is refused without touching the target. Store only prepares the change; Finish writes it.
int
Add(const char* path, type_code type, int32 id, const char* dataPath, const char* name)
{
	DataFile data;
	std::string error;
	if (!data.Open(dataPath, path, &error))
		return Fail("%s", error.c_str());
	Store store(path);
	if (int result = store.Check())
		return result;
	if (!data.Store(store.fResources, type, id, name, path, &error))
		return Fail("%s", error.c_str());
	return store.Finish();
}

// Writes the resource to a new file beside the output and renames it into
// place once complete: a failure leaves an existing output as it was, and
// the file being read is never written.
int
Extract(const char* path, type_code type, int32 id, const char* outPath)
{
	Store store(path);
	if (int result = store.Check())
		return result;
	const char* name;
	size_t length;
	if (!store.fResources.GetResourceInfo(type, id, &name, &length))
		return Fail("%s has no resource %s %d", path, TypeText(type).c_str(), id);
	// The real place of the output (a link is followed, not replaced).
	std::string target = outPath;
	struct stat existing;
	bool exists = stat(outPath, &existing) == 0;
	if (exists) {
		// If realpath fails, the path stays as the user gave it.
		if (char* real = realpath(outPath, nullptr)) {
			target = real;
			free(real);
		}
		struct stat input;
		// Compares device and inode, so the input is recognised through a link or another spelling
		// as well.
		if (stat(path, &input) == 0 && input.st_dev == existing.st_dev
			&& input.st_ino == existing.st_ino)
			return Fail("cannot extract into %s: it is the file being read", outPath);
		if (!S_ISREG(existing.st_mode))
			return Fail("cannot write %s: it is not a regular file", outPath);
	}
	// The temporary file goes into the output's own folder, because rename cannot cross file
	// systems: "out/icon.png" is written as "out/.icon.png.vnextract-" plus six characters.
	// Without a slash the folder is empty, meaning the current one.
	size_t slash = target.rfind('/');
	std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
	std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
	std::string temporary = folder + "." + leaf + ".vnextract-XXXXXX";
	// mkostemp replaces the X characters in place, so it needs a writable copy ending in a zero
	// byte; the real name is read back afterwards.
	std::vector<char> buffer(temporary.begin(), temporary.end());
	buffer.push_back('\0');
	int fd = mkostemp(buffer.data(), O_CLOEXEC);
	if (fd < 0)
		return Fail("cannot write %s: %s", outPath, strerror(errno));
	temporary = buffer.data();
	// For failures while fd is still open. The caller builds the text, including strerror(errno),
	// before close and unlink run here and can change errno.
	auto failed = [&](const std::string& text) {
		close(fd);
		unlink(temporary.c_str());
		return Fail("%s", text.c_str());
	};
	// An output that existed keeps its permissions; a new one gets the usual.
	mode_t mask = umask(0);
	// The mask can only be read by setting it, so it is put back at once. The chmod is needed
	// because mkostemp makes the file private to its owner; with a mask of 022 a new output gets
	// 0644.
	umask(mask);
	if (fchmod(fd, exists ? (existing.st_mode & 07777) : (0666 & ~mask)) != 0)
		return failed(std::string("cannot write ") + outPath + ": " + strerror(errno));
	std::vector<char> piece(kPieceSize);
	// An empty resource skips the loop and gives an empty file.
	for (size_t done = 0; done < length;) {
		size_t size = std::min(piece.size(), length - done);
		status_t status = store.fResources.ReadResource(type, id, piece.data(), off_t(done), size);
		if (status != B_OK) {
			return failed(std::string("cannot read resource ") + TypeText(type) + " "
				+ std::to_string(id) + " of " + path + ": " + strerror_be(status));
		}
		// write may take fewer bytes than asked for, so the rest of the piece is offered again; an
		// interrupted call is simply repeated.
		for (size_t written = 0; written < size;) {
			ssize_t n = write(fd, piece.data() + written, size - written);
			if (n < 0 && errno == EINTR)
				continue;
			if (n < 0)
				return failed(std::string("cannot write ") + outPath + ": " + strerror(errno));
			written += size_t(n);
		}
		done += size;
	}
	// The bytes are forced out before the rename, so that the output's name does not come to stand
	// for contents that have yet to reach the disk.
	if (fsync(fd) != 0)
		return failed(std::string("cannot write ") + outPath + ": " + strerror(errno));
	// From here on the descriptor is gone even on failure, so the lambda above, which closes it,
	// must not be used any more.
	if (close(fd) != 0) {
		int error = errno;
		unlink(temporary.c_str());
		return Fail("cannot write %s: %s", outPath, strerror(error));
	}
	if (rename(temporary.c_str(), target.c_str()) != 0) {
		int error = errno;
		unlink(temporary.c_str());
		return Fail("cannot write %s: %s", outPath, strerror(error));
	}
	return 0;
}

int
Remove(const char* path, type_code type, int32 id)
{
	Store store(path);
	if (int result = store.Check())
		return result;
	// Asked beforehand so that a missing resource gets a message naming its type and id instead of
	// a general write error.
	if (!store.fResources.HasResource(type, id))
		return Fail("%s has no resource %s %d", path, TypeText(type).c_str(), id);
	status_t status = store.fResources.RemoveResource(type, id);
	if (status != B_OK)
		return store.WriteFailed(status);
	return store.Finish();
}

// The app-info commands go through BAppFileInfo, which writes at once.
class AppInfo {
public:
	AppInfo(const char* path)
		: fPath(path)
		, fFile(path, B_READ_ONLY)
		, fInfo(&fFile)
	{
		// The file's own status goes first: if it did not open, that is the reason to show, not
		// what BAppFileInfo made of it.
		fStatus = fFile.InitCheck() != B_OK ? fFile.InitCheck() : fInfo.InitCheck();
	}

	int
	Check() const
	{
		if (fStatus == B_BAD_DATA)
			return Fail("%s: the resources of this file are damaged", fPath);
		if (fStatus != B_OK)
			return Fail("cannot open %s: %s", fPath, strerror_be(fStatus));
		return 0;
	}

	int
	WriteResult(status_t status) const
	{
		if (status == B_OK)
			return 0;
		return Fail("%s", StoreError(fPath, status).c_str());
	}

	// fFile must stay before fInfo, which receives its address while being constructed and is
	// destroyed before it.
	const char* fPath;
	BFile fFile;
	BAppFileInfo fInfo;
	status_t fStatus;
};

// A null signature means print the present one; otherwise it is checked as a MIME type and then
// set.
int
Signature(const char* path, const char* signature)
{
	AppInfo info(path);
	if (int result = info.Check())
		return result;
	if (signature != nullptr) {
		if (!BAppFileInfo::IsValidMimeType(signature))
			return Fail("\"%s\" is not a MIME type (such as application/x-vnd.Me-App)", signature);
		return info.WriteResult(info.fInfo.SetSignature(signature));
	}
	char text[B_MIME_TYPE_LENGTH];
	status_t status = info.fInfo.GetSignature(text);
	if (status == B_ENTRY_NOT_FOUND)
		return Fail("%s has no signature", path);
	if (status != B_OK)
		return Fail("cannot read the signature of %s: %s", path, strerror_be(status));
	printf("%s\n", text);
	return 0;
}

// The present version is read even when a new one is set, because what the arguments leave out is
// carried over. With number 1.2.0 and a short info, the variety, internal number and long info
// stay as they were.
int
Version(const char* path, const char* number, const char* shortInfo, const char* longInfo)
{
	AppInfo info(path);
	if (int result = info.Check())
		return result;
	version_info version;
	status_t status = info.fInfo.GetVersionInfo(&version, B_APP_VERSION_KIND);
	if (number == nullptr) {
		if (status == B_ENTRY_NOT_FOUND)
			return Fail("%s has no version information", path);
		if (status != B_OK)
			return Fail("cannot read the version of %s: %s", path, strerror_be(status));
		printf("version: %u.%u.%u\nvariety: %s\ninternal: %u\nshort info: %s\nlong info: %s\n",
			version.major, version.middle, version.minor, VarietyName(version.variety),
			version.internal, version.short_info, version.long_info);
		return 0;
	}
	// With no version to carry over, the record starts from the same defaults as in Definitions:
	// zeros, empty texts and the final variety.
	if (status != B_OK) {
		memset(&version, 0, sizeof(version));
		version.variety = B_APPV_FINAL;
	}
	std::string error;
	if (!ParseVersionNumber(number, &version, &error))
		return Fail("%s", error.c_str());
	if (shortInfo != nullptr
		&& !SetInfoText(
			version.short_info, sizeof(version.short_info), shortInfo, "short info", &error))
		return Fail("%s", error.c_str());
	if (longInfo != nullptr
		&& !SetInfoText(
			version.long_info, sizeof(version.long_info), longInfo, "long info", &error))
		return Fail("%s", error.c_str());
	return info.WriteResult(info.fInfo.SetVersionInfo(&version, B_APP_VERSION_KIND));
}

// With types given, all of them are checked before the list is set, so one bad type leaves the
// file unchanged. Without any, prints the present list.
int
Types(const char* path, char** types, int count)
{
	AppInfo info(path);
	if (int result = info.Check())
		return result;
	if (count > 0) {
		BMessage message;
		for (int i = 0; i < count; i++) {
			if (!BAppFileInfo::IsValidMimeType(types[i]))
				return Fail("\"%s\" is not a MIME type (such as text/plain)", types[i]);
			message.AddString("types", types[i]);
		}
		return info.WriteResult(info.fInfo.SetSupportedTypes(&message));
	}
	BMessage message;
	status_t status = info.fInfo.GetSupportedTypes(&message);
	// Having no supported types is an empty list and succeeds, whereas Signature and Version end
	// with status 1 when there is nothing to show.
	if (status == B_ENTRY_NOT_FOUND)
		return 0;
	if (status != B_OK)
		return Fail("cannot read the supported types of %s: %s", path, strerror_be(status));
	const char* type;
	for (int32 i = 0; message.FindString("types", i, &type) == B_OK; i++)
		printf("%s\n", type);
	return 0;
}

int
Apply(const char* path, const char* definitionPath)
{
	Definitions definitions;
	std::string error;
	// The order matters: a definition file with an error stops here before the program file is
	// opened.
	if (!definitions.Read(definitionPath, &error) || !definitions.Apply(path, &error))
		return Fail("%s", error.c_str());
	return 0;
}

// The limits count the program name and the command too: "add" needs 6 for its four required
// arguments and allows 7 with a name. Prints the usage itself, so callers only return 2.
bool
ArgumentsFit(int argc, int least, int most)
{
	if (argc >= least && argc <= most)
		return true;
	Usage();
	return false;
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc < 3) {
		Usage();
		return 2;
	}
	std::string command = argv[1];
	const char* file = argv[2];
	type_code type = 0;
	int32 id = 0;
	std::string error;
	// Reads argv[3] and argv[4], so ArgumentsFit must have passed first. A bad type or id counts
	// as wrong usage, which is why callers return 2 rather than the status from Fail.
	auto typeAndId = [&]() {
		if (!ParseTypeCode(argv[3], &type, &error) || !ParseId(argv[4], &id, &error)) {
			Fail("%s", error.c_str());
			return false;
		}
		return true;
	};

	if (command == "list")
		return ArgumentsFit(argc, 3, 3) ? List(file) : 2;
	if (command == "add") {
		if (!ArgumentsFit(argc, 6, 7))
			return 2;
		if (!typeAndId())
			return 2;
		return Add(file, type, id, argv[5], argc > 6 ? argv[6] : nullptr);
	}
	if (command == "extract") {
		if (!ArgumentsFit(argc, 6, 6))
			return 2;
		if (!typeAndId())
			return 2;
		return Extract(file, type, id, argv[5]);
	}
	if (command == "remove") {
		if (!ArgumentsFit(argc, 5, 5))
			return 2;
		if (!typeAndId())
			return 2;
		return Remove(file, type, id);
	}
	if (command == "signature")
		return ArgumentsFit(argc, 3, 4) ? Signature(file, argc > 3 ? argv[3] : nullptr) : 2;
	if (command == "version") {
		if (!ArgumentsFit(argc, 3, 6))
			return 2;
		return Version(file, argc > 3 ? argv[3] : nullptr, argc > 4 ? argv[4] : nullptr,
			argc > 5 ? argv[5] : nullptr);
	}
	// Needs no ArgumentsFit: the check at the top guarantees the file, and any number of types may
	// follow, including none.
	if (command == "types")
		return Types(file, argv + 3, argc - 3);
	if (command == "apply")
		return ArgumentsFit(argc, 4, 4) ? Apply(file, argv[3]) : 2;
	fprintf(stderr, "%s: unknown command \"%s\"\n", sProgram, command.c_str());
	Usage();
	return 2;
}
