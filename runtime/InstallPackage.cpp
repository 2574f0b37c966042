/*
 * Reads an installer file whose payload is stored as resources: one configuration message and a
 * number of zip archives. Open() has to succeed first, since it attaches the resources and
 * unflattens the configuration that the other methods work on. PrintContents() lists what is
 * inside, and ExtractArchive() unpacks one archive by way of a temporary copy. Problems are
 * reported as a false result with a readable text in error.
 */
#include "InstallPackage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ZipArchive.h"

// Each step needs the one before it, so the first failure ends the call. Members set up to that
// point stay set, so go by the return value to tell whether the package is usable.
bool
InstallPackage::Open(const std::string& path, std::string& error)
{
	fPath = path;
	fFile.reset(new BFile(path.c_str(), B_READ_ONLY));
	if (fFile->InitCheck() != B_OK) {
		error = "The installer '" + path + "' cannot be read.";
		return false;
	}
	fResources.reset(new BResources());
	if (fResources->SetTo(fFile.get()) != B_OK) {
		error = "The installer '" + path + "' is damaged: its contents cannot be read.";
		return false;
	}
	size_t length = 0;
	const void* data = fResources->LoadResource(kConfigurationType, kConfigurationID, &length);
	if (data == nullptr) {
		error = "The installer '" + path + "' carries no configuration.";
		return false;
	}
	if (fConfiguration.Unflatten((const char*)data, ssize_t(length)) != B_OK) {
		error = "The installer '" + path + "' is damaged: its configuration cannot be read.";
		return false;
	}
	return true;
}

// Call only after a successful Open(), because fResources is used here without a check.
void
InstallPackage::PrintContents()
{
	printf("Configuration:\n");
	fConfiguration.PrintToStream();
	const char* name = nullptr;
	size_t length = 0;
	if (fResources->GetResourceInfo(kArchiveType, kUninstallerID, &name, &length))
		printf("Uninstaller %d \"%s\": %zu bytes\n", int(kUninstallerID), name, length);
	int32 files = 0;
	int32 id = 0;
	// This form looks up by position among all archives, unlike the lookup by id above. The id
	// then decides whether the entry is an installed file: kFirstFileID counts, kPagesID no longer
	// does.
	for (int32 index = 0; fResources->GetResourceInfo(kArchiveType, index, &id, &name, &length);
	     index++) {
		if (id < kFirstFileID || id >= kPagesID)
			continue;
		printf("File %d \"%s\": %zu bytes\n", int(id), name, length);
		files++;
	}
	printf("%d file archive%s.\n", int(files), files == 1 ? "" : "s");
}

bool
InstallPackage::HasArchive(int32 id)
{
	return fResources != nullptr && fResources->HasResource(kArchiveType, id);
}

// The folder must already exist and be writable. root is set once the archive has opened, before
// extraction, so it may be filled even when the result is false.
bool
InstallPackage::ExtractArchive(int32 id, const std::string& folder, std::string& root,
    std::string& error)
{
	const char* name = nullptr;
	size_t length = 0;
	if (fResources == nullptr || !fResources->GetResourceInfo(kArchiveType, id, &name, &length)) {
		error = "the installer holds no archive " + std::to_string(id);
		return false;
	}
	// The archive is copied out of the installer first, so that the zip
	// reader works on a plain file.
	std::string archivePath = folder + "/.archive.zip";
	// O_EXCL makes this fail if the name already exists, instead of overwriting that file or
	// following a link. Read access is needed because the zip reader uses the same descriptor.
	int fd = open(archivePath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd < 0) {
		error = "cannot create '" + archivePath + "': " + strerror(errno);
		return false;
	}
	std::vector<char> buffer(1 << 20);
	bool ok = true;
	// Copies in pieces of up to 1 MiB, so memory use does not grow with the archive: 2.5 MiB takes
	// two full pieces and a half one. Errors leave by break, not return, so that the cleanup at
	// the end still runs.
	for (size_t done = 0; ok && done < length;) {
		size_t piece = std::min(buffer.size(), length - done);
		if (fResources->ReadResource(kArchiveType, id, buffer.data(), off_t(done), piece) != B_OK) {
			// Counts files from 1 for the reader: id kFirstFileID + 2 is reported as file 3.
			error = "the archive of file " + std::to_string(id - kFirstFileID + 1)
			    + " cannot be read from the installer";
			ok = false;
			break;
		}
		if (write(fd, buffer.data(), piece) != ssize_t(piece)) {
			error = std::string("cannot write '") + archivePath + "': " + strerror(errno);
			ok = false;
			break;
		}
		done += piece;
	}
	if (ok) {
		// Lives only inside this block, so the reader is gone before its descriptor is closed
		// below.
		ZipArchive archive(fd, 0, length);
		if (archive.InitCheck() != B_OK) {
			error = "the archive of '" + std::string(name != nullptr ? name : "")
			    + "' is not usable: " + archive.Error();
			ok = false;
		} else {
			root = archive.RootName();
			ok = archive.ExtractTo(folder, error) == B_OK;
		}
	}
	// Reached on success and failure alike once the copy exists, so no temporary archive is left
	// among the extracted files.
	close(fd);
	unlink(archivePath.c_str());
	return ok;
}
