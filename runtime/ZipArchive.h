#pragma once

// Reads the zip archives an installer carries and unpacks them safely. The
// archive is read from an open file at a base offset (a resource inside the
// installer file, or a whole file), so nothing needs to be copied first.
// Members are unpacked only below the given folder: absolute names, ".."
// steps and links that point outside are refused before anything is
// written, and every member's CRC is checked.

#include <string>
#include <vector>

#include <SupportDefs.h>

/// One member of a zip archive, as its central directory lists it.
struct ZipMember {
	std::string name;
	uint16 method = 0;
	uint32 crc = 0;
	uint64 compressedSize = 0;
	uint64 size = 0;
	uint64 localHeaderOffset = 0;
	uint32 mode = 0; ///< Unix mode from the external attributes; 0 when absent.
	bool isFolder = false;
	bool isLink = false;
};

class ZipArchive {
public:
	/// Reads the archive of `length` bytes at `base` in the open file `fd`.
	ZipArchive(int fd, uint64 base, uint64 length);

	/// B_OK when the central directory was read and every member is sane.
	status_t InitCheck() const { return fStatus; }
	/// What is wrong with the archive when InitCheck() is not B_OK.
	const std::string& Error() const { return fError; }

	const std::vector<ZipMember>& Members() const { return fMembers; }

	/// The first path component of every member: the entry the archive holds.
	std::string RootName() const;

	/// Unpacks every member below `folder` (which must exist). On failure the
	/// error text says what failed; what was written stays for the caller to
	/// remove (it is inside `folder`).
	status_t ExtractTo(const std::string& folder, std::string& error) const;

	/// True when `name` is a relative path without "..", "." steps or empty
	/// components, so that it stays below any folder it is joined to.
	static bool IsSafeName(const std::string& name);

private:
	status_t _ReadDirectory();
	status_t _Read(uint64 offset, void* data, size_t length) const;
	status_t _ExtractMember(const ZipMember& member, const std::string& path,
	    std::string& error) const;
	status_t _ReadMemberData(const ZipMember& member, std::string* text, int outFd,
	    std::string& error) const;

	int fFd;
	uint64 fBase;
	uint64 fLength;
	status_t fStatus;
	std::string fError;
	std::vector<ZipMember> fMembers;
};
