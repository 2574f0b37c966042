/*
 * Reads a zip archive that occupies a byte range of an open file and unpacks it below a folder.
 * The constructor reads and checks the whole directory at once and keeps the outcome in fStatus
 * and fError; ExtractTo does nothing unless that went well. Archive offsets count from fBase and
 * are read through _Read, which holds them inside the range. Files and link targets share one
 * decoder, _ReadMemberData. Extraction stops at the first error and leaves in place what it has
 * unpacked by then.
 */
#include "ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const uint32 kEndSignature = 0x06054b50;
const uint32 kEnd64Signature = 0x06064b50;
const uint32 kEnd64LocatorSignature = 0x07064b50;
const uint32 kCentralSignature = 0x02014b50;
const uint32 kLocalSignature = 0x04034b50;
const size_t kChunk = 64 * 1024;
// Far more members than any real product ships; a bound for damaged counts.
const uint64 kMaxMembers = 1000000;

// Zip numbers are stored low byte first: the bytes 0x50 0x4b give 0x4b50. Building them byte by
// byte works at any alignment and on any processor.
uint16
Le16(const uint8* p)
{
	return uint16(p[0] | (p[1] << 8));
}

uint32
Le32(const uint8* p)
{
	// Each byte is widened before its shift, because a high byte shifted by 24 as an int could
	// reach the sign bit.
	return uint32(p[0]) | (uint32(p[1]) << 8) | (uint32(p[2]) << 16) | (uint32(p[3]) << 24);
}

uint64
Le64(const uint8* p)
{
	return uint64(Le32(p)) | (uint64(Le32(p + 4)) << 32);
}

// Empty parts are kept: "a//b/" gives "a", "", "b" and "". IsSafeName relies on this to refuse
// double slashes, while MakeFolders skips them.
std::vector<std::string>
SplitPath(const std::string& path)
{
	std::vector<std::string> parts;
	size_t start = 0;
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos)
			end = path.size();
		parts.push_back(path.substr(start, end - start));
		start = end + 1;
	}
	return parts;
}

// Creates every folder of `relative` below `root` that is missing.
bool
MakeFolders(const std::string& root, const std::string& relative, std::string& error)
{
	std::string path = root;
	for (const std::string& part : SplitPath(relative)) {
		if (part.empty())
			continue;
		path += "/" + part;
		struct stat st;
		// lstat does not follow links, so a link standing where a folder belongs is refused, even
		// if it leads to a folder.
		if (lstat(path.c_str(), &st) == 0) {
			if (!S_ISDIR(st.st_mode)) {
				error = "'" + relative + "' runs through a file that is not a folder";
				return false;
			}
			continue;
		}
		if (mkdir(path.c_str(), 0755) != 0) {
			error = "cannot create the folder '" + path + "': " + strerror(errno);
			return false;
		}
	}
	return true;
}

} // namespace

ZipArchive::ZipArchive(int fd, uint64 base, uint64 length) :
    fFd(fd),
    fBase(base),
    fLength(length),
    fStatus(B_NO_INIT)
{
	fStatus = _ReadDirectory();
}

// The first part of the first member's name: "app/bin/x" gives "app". _ReadDirectory makes sure
// that all members share it.
std::string
ZipArchive::RootName() const
{
	if (fMembers.empty())
		return std::string();
	const std::string& name = fMembers.front().name;
	return name.substr(0, name.find('/'));
}

// Accepts relative paths made of plain parts, with one closing slash allowed as the mark of a
// folder. "a/../b", "./a" and "a//b" are refused. A zero byte is refused because system calls
// would end the path there.
bool
ZipArchive::IsSafeName(const std::string& name)
{
	if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos
	    || name.find('\0') != std::string::npos)
		return false;
	std::string trimmed = name;
	if (trimmed.back() == '/')
		trimmed.pop_back();
	for (const std::string& part : SplitPath(trimmed)) {
		if (part.empty() || part == "." || part == "..")
			return false;
	}
	return true;
}

status_t
ZipArchive::_Read(uint64 offset, void* data, size_t length) const
{
	// Compared by subtraction, since offset + length could wrap around for a damaged offset.
	if (offset > fLength || length > fLength - offset)
		return B_BAD_DATA;
	size_t done = 0;
	while (done < length) {
		// pread leaves the descriptor's own position alone. It may return less than asked, hence
		// the loop; 0 means that the file ends inside the range.
		ssize_t got = pread(fFd, (char*)data + done, length - done, off_t(fBase + offset + done));
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			return got == 0 ? B_BAD_DATA : B_IO_ERROR;
		done += size_t(got);
	}
	return B_OK;
}

status_t
ZipArchive::_ReadDirectory()
{
	// An end record without a comment takes 22 bytes.
	if (fLength < 22) {
		fError = "it is too short to be a zip archive";
		return B_BAD_DATA;
	}
	// The end record sits in the last 22 + 65535 bytes (behind it a comment).
	size_t tail = size_t(std::min<uint64>(fLength, 22 + 65535));
	std::vector<uint8> end(tail);
	if (_Read(fLength - tail, end.data(), tail) != B_OK) {
		fError = "it cannot be read";
		return B_IO_ERROR;
	}
	ssize_t at = -1;
	// Searched from the back, so the last signature wins. Starting 22 bytes before the end keeps
	// the fields read below inside the buffer.
	for (ssize_t i = ssize_t(tail) - 22; i >= 0; i--) {
		if (Le32(&end[i]) == kEndSignature) {
			at = i;
			break;
		}
	}
	if (at < 0) {
		fError = "it has no zip directory";
		return B_BAD_DATA;
	}
	uint64 count = Le16(&end[at + 10]);
	uint64 directorySize = Le32(&end[at + 12]);
	uint64 directoryOffset = Le32(&end[at + 16]);
	uint64 endOffset = fLength - tail + uint64(at);
	// A field with all bits set says that the real value did not fit and stands in the zip64
	// record. A 20-byte locator right before the end record gives the offset of that record.
	if (count == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff) {
		uint8 locator[20];
		if (endOffset < 20 || _Read(endOffset - 20, locator, 20) != B_OK
		    || Le32(locator) != kEnd64LocatorSignature) {
			fError = "its large-archive directory is missing";
			return B_BAD_DATA;
		}
		uint8 end64[56];
		if (_Read(Le64(locator + 8), end64, 56) != B_OK || Le32(end64) != kEnd64Signature) {
			fError = "its large-archive directory is damaged";
			return B_BAD_DATA;
		}
		count = Le64(end64 + 32);
		directorySize = Le64(end64 + 40);
		directoryOffset = Le64(end64 + 48);
	}
	// Checked before the buffer is made, so a damaged size cannot ask for more memory than the
	// archive is long.
	if (count > kMaxMembers || directoryOffset > fLength
	    || directorySize > fLength - directoryOffset) {
		fError = "its directory is damaged";
		return B_BAD_DATA;
	}
	std::vector<uint8> directory(directorySize);
	if (_Read(directoryOffset, directory.data(), directory.size()) != B_OK) {
		fError = "its directory cannot be read";
		return B_BAD_DATA;
	}
	size_t pos = 0;
	for (uint64 i = 0; i < count; i++) {
		// pos never passes the end of the directory, so the subtraction cannot wrap. 46 bytes is
		// the fixed part of an entry.
		if (directory.size() - pos < 46 || Le32(&directory[pos]) != kCentralSignature) {
			fError = "its directory is damaged";
			return B_BAD_DATA;
		}
		const uint8* h = &directory[pos];
		ZipMember member;
		uint16 madeBy = Le16(h + 4);
		uint16 flags = Le16(h + 8);
		member.method = Le16(h + 10);
		member.crc = Le32(h + 16);
		member.compressedSize = Le32(h + 20);
		member.size = Le32(h + 24);
		uint16 nameLength = Le16(h + 28);
		uint16 extraLength = Le16(h + 30);
		uint16 commentLength = Le16(h + 32);
		uint32 external = Le32(h + 38);
		member.localHeaderOffset = Le32(h + 42);
		// Name, extra field and comment follow the fixed part: lengths of 10, 20 and 0 make a
		// record of 76 bytes.
		size_t record = 46 + size_t(nameLength) + extraLength + commentLength;
		if (directory.size() - pos < record) {
			fError = "its directory is damaged";
			return B_BAD_DATA;
		}
		member.name.assign((const char*)h + 46, nameLength);
		// Sizes and offsets that do not fit 32 bits are in the zip64 extra field.
		const uint8* extra = h + 46 + nameLength;
		// The extra field is a row of blocks, each a 2-byte id, a 2-byte size and its data. A
		// block that runs past the end stops the walk.
		for (size_t e = 0; e + 4 <= extraLength;) {
			uint16 id = Le16(extra + e);
			uint16 size = Le16(extra + e + 2);
			if (e + 4 + size > extraLength)
				break;
			// This block holds only the values whose 32-bit fields are full, in this order, so v
			// moves on only past a value that was used. If just the offset was too big, it is the
			// first 8 bytes.
			if (id == 0x0001) {
				const uint8* v = extra + e + 4;
				size_t left = size;
				if (member.size == 0xffffffff && left >= 8) {
					member.size = Le64(v);
					v += 8;
					left -= 8;
				}
				if (member.compressedSize == 0xffffffff && left >= 8) {
					member.compressedSize = Le64(v);
					v += 8;
					left -= 8;
				}
				if (member.localHeaderOffset == 0xffffffff && left >= 8)
					member.localHeaderOffset = Le64(v);
			}
			e += 4 + size;
		}
		// A high byte of 3 means the entry was made on Unix, and the upper half of the attributes
		// is then the file mode: 0x81A40000 gives octal 100644, a regular file with 0644.
		if ((madeBy >> 8) == 3)
			member.mode = external >> 16;
		member.isFolder = !member.name.empty() && member.name.back() == '/';
		if (member.mode != 0) {
			member.isFolder = member.isFolder || S_ISDIR(member.mode);
			member.isLink = S_ISLNK(member.mode);
		}
		// Every name passes here before it joins fMembers, so the extraction can append names to
		// the target folder as they are.
		if (!IsSafeName(member.name)) {
			fError = "it holds the unsafe member name '" + member.name + "'";
			return B_NOT_ALLOWED;
		}
		if ((flags & 1) != 0) {
			fError = "its member '" + member.name + "' is encrypted";
			return B_NOT_SUPPORTED;
		}
		// Method 0 is stored data and 8 is deflate, the two that _ReadMemberData can decode.
		if (!member.isFolder && member.method != 0 && member.method != 8) {
			fError = "its member '" + member.name + "' uses an unknown compression";
			return B_NOT_SUPPORTED;
		}
		// A rough test only. The data's true start depends on the local header, so _ReadMemberData
		// makes the exact one.
		if (member.localHeaderOffset > fLength || member.compressedSize > fLength) {
			fError = "its member '" + member.name + "' lies outside the archive";
			return B_BAD_DATA;
		}
		fMembers.push_back(member);
		pos += record;
	}
	if (fMembers.empty()) {
		fError = "it is empty";
		return B_BAD_DATA;
	}
	// Every member belongs to one entry, and none lies below a link (which
	// could lead the write elsewhere).
	std::string root = RootName();
	for (const ZipMember& member : fMembers) {
		if (member.name.substr(0, member.name.find('/')) != root) {
			fError = "it holds more than one entry";
			return B_BAD_DATA;
		}
		if (!member.isLink)
			continue;
		// The slash keeps a link "app/lib" from matching a neighbour such as "app/lib2/x".
		std::string prefix = member.name + "/";
		for (const ZipMember& other : fMembers) {
			if (other.name.compare(0, prefix.size(), prefix) == 0) {
				fError = "its member '" + other.name + "' lies below a link";
				return B_NOT_ALLOWED;
			}
		}
	}
	return B_OK;
}

// Decodes a member into text when that is given, otherwise into outFd. Size and check sum are
// known only at the end, so after an error the output may hold partial or wrong data. The error
// string must come in empty, as it tells a failed write from a member that is too large.
status_t
ZipArchive::_ReadMemberData(const ZipMember& member, std::string* text, int outFd,
    std::string& error) const
{
	uint8 local[30];
	if (_Read(member.localHeaderOffset, local, 30) != B_OK || Le32(local) != kLocalSignature) {
		error = "the member '" + member.name + "' is damaged";
		return B_BAD_DATA;
	}
	// The local header has its own name and extra lengths, and its extra field may differ from the
	// directory's, so the data start is worked out from these.
	uint64 offset = member.localHeaderOffset + 30 + Le16(local + 26) + Le16(local + 28);
	if (offset > fLength || member.compressedSize > fLength - offset) {
		error = "the member '" + member.name + "' is cut off";
		return B_BAD_DATA;
	}

	std::vector<uint8> in(kChunk);
	std::vector<uint8> out(kChunk);
	uint32 crc = crc32(0, Z_NULL, 0);
	uint64 produced = 0;
	auto emit = [&](const uint8* data, size_t length) -> bool {
		// Tested before the piece is passed on, so a member that unpacks to more than its recorded
		// size never puts out more than that size.
		produced += length;
		if (produced > member.size)
			return false;
		crc = crc32(crc, data, uInt(length));
		if (text != nullptr) {
			text->append((const char*)data, length);
			return true;
		}
		size_t done = 0;
		while (done < length) {
			ssize_t written = write(outFd, data + done, length - done);
			if (written < 0 && errno == EINTR)
				continue;
			if (written <= 0) {
				error = std::string("writing '") + member.name + "' failed: " + strerror(errno);
				return false;
			}
			done += size_t(written);
		}
		return true;
	};

	uint64 left = member.compressedSize;
	if (member.method == 0) {
		while (left > 0) {
			size_t piece = size_t(std::min<uint64>(left, kChunk));
			if (_Read(offset, in.data(), piece) != B_OK) {
				error = "the member '" + member.name + "' cannot be read";
				return B_IO_ERROR;
			}
			if (!emit(in.data(), piece)) {
				// emit sets an error only when writing fails; an empty one means that the size
				// limit was passed.
				if (error.empty())
					error = "the member '" + member.name + "' is larger than recorded";
				return B_BAD_DATA;
			}
			offset += piece;
			left -= piece;
		}
	} else {
		z_stream stream;
		memset(&stream, 0, sizeof(stream));
		// The negative window size selects raw deflate data, as zip members carry no zlib header.
		if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
			error = "no memory to unpack '" + member.name + "'";
			return B_NO_MEMORY;
		}
		int result = Z_OK;
		while (result != Z_STREAM_END) {
			// Input is refilled only when used up, because one compressed piece can fill the
			// output buffer many times.
			if (stream.avail_in == 0) {
				if (left == 0)
					break;
				size_t piece = size_t(std::min<uint64>(left, kChunk));
				if (_Read(offset, in.data(), piece) != B_OK) {
					inflateEnd(&stream);
					error = "the member '" + member.name + "' cannot be read";
					return B_IO_ERROR;
				}
				offset += piece;
				left -= piece;
				stream.next_in = in.data();
				stream.avail_in = uInt(piece);
			}
			stream.next_out = out.data();
			stream.avail_out = uInt(out.size());
			result = inflate(&stream, Z_NO_FLUSH);
			// Z_BUF_ERROR only says that no progress was possible with the present buffers, so it
			// is not taken as damage.
			if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
				inflateEnd(&stream);
				error = "the member '" + member.name + "' is damaged";
				return B_BAD_DATA;
			}
			if (!emit(out.data(), out.size() - stream.avail_out)) {
				inflateEnd(&stream);
				if (error.empty())
					error = "the member '" + member.name + "' is larger than recorded";
				return B_BAD_DATA;
			}
			if (result == Z_BUF_ERROR && stream.avail_in == 0 && left == 0)
				break;
		}
		inflateEnd(&stream);
		// The input ran out before the deflate stream reached its own end mark.
		if (result != Z_STREAM_END) {
			error = "the member '" + member.name + "' is cut off";
			return B_BAD_DATA;
		}
	}
	// This also catches a stored member whose data is shorter than its recorded size.
	if (produced != member.size || crc != member.crc) {
		error = "the member '" + member.name + "' is damaged (its check sum differs)";
		return B_BAD_DATA;
	}
	return B_OK;
}

status_t
ZipArchive::_ExtractMember(const ZipMember& member, const std::string& path,
    std::string& error) const
{
	if (member.isLink) {
		std::string target;
		status_t status = _ReadMemberData(member, &target, -1, error);
		if (status != B_OK)
			return status;
		// The link must resolve inside the entry: relative, and never climbing
		// above the folder the archive is unpacked into.
		if (target.empty() || target[0] == '/') {
			error = "the link '" + member.name + "' leads outside the installation";
			return B_NOT_ALLOWED;
		}
		// Starts with the number of folders above the link and follows the target part by part.
		// For "app/bin/tool" that is 2: "../lib/x" goes 1, 2, 3 and is accepted, while
		// "../../../x" reaches -1 and is refused. The test runs at each step, so a later part
		// cannot make up for climbing too far.
		int depth = int(std::count(member.name.begin(), member.name.end(), '/'));
		for (const std::string& part : SplitPath(target)) {
			if (part == "..")
				depth--;
			else if (!part.empty() && part != ".")
				depth++;
			if (depth < 0) {
				error = "the link '" + member.name + "' leads outside the installation";
				return B_NOT_ALLOWED;
			}
		}
		if (symlink(target.c_str(), path.c_str()) != 0) {
			error = "cannot create the link '" + path + "': " + strerror(errno);
			return B_IO_ERROR;
		}
		return B_OK;
	}
	// A mode of 0 counts as not recorded and gives 0644. The owner's write bit is added only for
	// the time of writing.
	mode_t mode = member.mode != 0 ? (member.mode & 0777) : 0644;
	// Never more than the user could give themselves: no set-id bits.
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode | 0200);
	if (fd < 0) {
		error = "cannot create '" + path + "': " + strerror(errno);
		return B_IO_ERROR;
	}
	status_t status = _ReadMemberData(member, nullptr, fd, error);
	// Brings out write errors that the system has put off, before the file is reported as done.
	if (status == B_OK && fsync(fd) != 0) {
		error = "cannot write '" + path + "': " + strerror(errno);
		status = B_IO_ERROR;
	}
	// The descriptor is closed on every path, but a failure to close does not replace an earlier
	// error.
	if (close(fd) != 0 && status == B_OK) {
		error = "cannot write '" + path + "': " + strerror(errno);
		status = B_IO_ERROR;
	}
	// Sets the recorded mode exactly, since open narrowed it by the umask and had the write bit
	// added.
	if (status == B_OK)
		chmod(path.c_str(), mode);
	return status;
}

status_t
ZipArchive::ExtractTo(const std::string& folder, std::string& error) const
{
	if (fStatus != B_OK) {
		error = fError;
		return fStatus;
	}
	// Folders and files first, links last, so that no write can pass through a
	// link this archive made.
	for (int pass = 0; pass < 2; pass++) {
		for (const ZipMember& member : fMembers) {
			// Pass 0 takes everything but links, pass 1 the links alone.
			if (member.isLink != (pass == 1))
				continue;
			std::string name = member.name;
			if (member.isFolder) {
				if (!MakeFolders(folder, name, error))
					return B_IO_ERROR;
				continue;
			}
			size_t slash = name.rfind('/');
			// An archive need not list its folders: "app/bin/x" alone makes "app/bin" first.
			if (slash != std::string::npos && !MakeFolders(folder, name.substr(0, slash), error))
				return B_IO_ERROR;
			status_t status = _ExtractMember(member, folder + "/" + name, error);
			if (status != B_OK)
				return status;
		}
	}
	// Folder modes come last, as a read-only folder would stop its own files from being created.
	// The owner keeps full access, so a recorded 0555 becomes 0755.
	for (const ZipMember& member : fMembers) {
		if (member.isFolder && member.mode != 0) {
			std::string path = folder + "/" + member.name;
			chmod(path.c_str(), (member.mode & 0777) | 0700);
		}
	}
	return B_OK;
}
