#include "LibZip.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <FindDirectory.h>
#include <Launch.h>

#include "LibFileUtils.h"
#include "PathText.h"

namespace {

const char* kPathVariable = "PATH";
const char* kZipProgram = "zip";
const char* kUnzipProgram = "unzip";
const int kLowestLevel = 0;
const int kHighestLevel = 9;
// unzip's status 1 means "warnings, but everything was processed".
const int kUnzipWarningStatus = 1;
// The descriptor an archive with an awkward name is handed to unzip on.
const int kArchiveDescriptor = 3;

// A relative path is taken relative to the caller's working folder, not to
// the folder the tool runs in.
std::string
absolute_path(const char* path)
{
	if (path[0] == '/')
		return path;
	char cwd[PATH_MAX];
	if (getcwd(cwd, sizeof(cwd)) == nullptr)
		return path;
	return std::string(cwd) + "/" + path;
}

bool
is_file_with_data(const std::string& path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// Runs program with argv in folder (for the child only); when descriptorFile
// is given it is opened read-only as kArchiveDescriptor in the child. True
// when it ran and exited with a status of at most highestGoodStatus.
bool
run_tool(const std::string& program, const std::vector<std::string>& arguments,
    const std::string& folder, const char* descriptorFile, int highestGoodStatus)
{
	std::vector<const char*> argv;
	argv.push_back(program.c_str());
	for (const std::string& argument : arguments)
		argv.push_back(argument.c_str());
	argv.push_back(nullptr);

	vn_launch_options options;
	options.folder = folder.c_str();
	options.inheritedFile = descriptorFile;
	options.inheritedDescriptor = kArchiveDescriptor;
	int status = -1;
	if (vn_run_program(argv.data(), &status, options) != B_OK)
		return false;
	return status >= 0 && status <= highestGoodStatus;
}

// unzip takes its archive argument as a pattern ('*', '?', '[' match other
// files); such a name is handed over as an open descriptor instead.
bool
is_pattern_free(const std::string& name)
{
	return name.find_first_of("*?[]\\") == std::string::npos;
}

} // namespace

bool
LibZip(const char* archive, const BPath& source, int level)
{
	if (archive == nullptr || archive[0] == '\0' || source.InitCheck() != B_OK
	    || source.Path() == nullptr)
		return false;
	std::string sourcePath = source.Path();
	std::string leaf = vn_path::LeafOf(sourcePath);
	if (leaf.empty() || leaf == "." || leaf == "..")
		return false;

	BPath zip;
	if (!LibFindEnvFile(kPathVariable, kZipProgram, zip))
		return false;

	if (level < kLowestLevel)
		level = kLowestLevel;
	if (level > kHighestLevel)
		level = kHighestLevel;

	// zip adds ".zip" to an archive name without an extension; it is then
	// given that name and renamed to the one asked for.
	std::string archivePath = absolute_path(archive);
	std::string zipTarget = archivePath;
	bool renameAfter = vn_path::LeafOf(archivePath).find('.') == std::string::npos;
	if (renameAfter)
		zipTarget += ".zip";

	// "--" ends the options and "./" keeps a leaf named "-" from meaning
	// standard input; zip stores the name without the "./". "-X" leaves out
	// the extra fields (owner, access time), so the same files always give
	// the same archive.
	std::vector<std::string> arguments
	    = { "-rq" + std::to_string(level), "-X", zipTarget, "--", "./" + leaf };
	if (!run_tool(zip.Path(), arguments, vn_path::FolderOf(sourcePath), nullptr, 0)) {
		if (renameAfter)
			unlink(zipTarget.c_str());
		return false;
	}
	if (renameAfter && rename(zipTarget.c_str(), archivePath.c_str()) != 0) {
		unlink(zipTarget.c_str());
		return false;
	}
	return is_file_with_data(archivePath);
}

bool
LibUnzip(const char* archive)
{
	if (archive == nullptr || archive[0] == '\0')
		return false;
	return LibUnzip(archive, vn_path::FolderOf(absolute_path(archive)).c_str());
}

bool
LibUnzip(const char* archive, const char* folder)
{
	if (archive == nullptr || archive[0] == '\0' || folder == nullptr || folder[0] == '\0')
		return false;
	std::string archivePath = absolute_path(archive);
	if (!is_file_with_data(archivePath))
		return false;

	BPath unzip;
	if (!LibFindEnvFile(kPathVariable, kUnzipProgram, unzip))
		return false;

	std::string leaf = vn_path::LeafOf(archivePath);
	std::string archiveArgument = "./" + leaf;
	const char* descriptorFile = nullptr;
	if (!is_pattern_free(leaf)) {
		archiveArgument = "/dev/fd/" + std::to_string(kArchiveDescriptor);
		descriptorFile = archivePath.c_str();
	}
	// -^ keeps control characters (a newline, ...) in member names, so every
	// name comes out exactly as it was stored.
	std::vector<std::string> arguments
	    = { "-^", "-oq", archiveArgument, "-d", absolute_path(folder) };
	return run_tool(
	    unzip.Path(), arguments, vn_path::FolderOf(archivePath), descriptorFile, kUnzipWarningStatus);
}

bool
LibUnzipMember(const char* archive, const char* name, const char* destination)
{
	if (archive == nullptr || name == nullptr || destination == nullptr)
		return false;
	std::string member = name;
	// The member must be one entry directly in the unpacking folder.
	if (member.empty() || member == "." || member == ".." || member.find('/') != std::string::npos)
		return false;

	BPath folder;
	if (find_directory(B_COMMON_TEMP_DIRECTORY, &folder, true) != B_OK
	    || !LibUniqueName(folder, "zip") || mkdir(folder.Path(), 0700) != 0)
		return false;
	// A private folder: another extraction running at the same time, or
	// files left in the temporary folder, never mix with this one.
	bool moved = false;
	if (LibUnzip(archive, folder.Path())) {
		std::string unpacked = std::string(folder.Path()) + "/" + member;
		struct stat st;
		if (lstat(unpacked.c_str(), &st) == 0)
			moved = LibMove(unpacked.c_str(), destination);
	}
	LibUnlink(folder.Path());
	return moved;
}

std::vector<std::string>
LibSearchFolders(const char* variable)
{
	std::vector<std::string> folders;
	if (variable == nullptr)
		return folders;
	const char* value = getenv(variable);
	if (value == nullptr)
		return folders;
	std::string list = value;
	size_t start = 0;
	while (start <= list.size()) {
		size_t end = list.find(':', start);
		if (end == std::string::npos)
			end = list.size();
		std::string folder = list.substr(start, end - start);
		start = end + 1;
		// Empty and relative entries name no fixed folder; "%A/lib" and the
		// like are placeholders another system fills in.
		if (folder.empty() || folder[0] != '/' || folder.find('%') != std::string::npos)
			continue;
		folders.push_back(folder);
	}
	return folders;
}

bool
LibFindEnvFile(const char* variable, const char* file, BPath& found)
{
	if (variable == nullptr || file == nullptr || file[0] == '\0')
		return false;
	for (const std::string& folder : LibSearchFolders(variable)) {
		std::string candidate = folder + "/" + file;
		if (LibExists(candidate.c_str()))
			return found.SetTo(candidate.c_str()) == B_OK;
	}
	return false;
}

bool
LibCopyInPieces(
    BPositionIO& source, const off_t& size, const size_t& pieceSize, const LibPieceWriter& write)
{
	if (size < 0 || pieceSize == 0)
		return false;
	if (size == 0)
		return write("", 0, 0);
	std::vector<char> piece(size_t(std::min<off_t>(size, off_t(pieceSize))));
	for (off_t offset = 0; offset < size;) {
		size_t length = size_t(std::min<off_t>(size - offset, off_t(pieceSize)));
		ssize_t read = source.ReadAt(offset, piece.data(), length);
		if (read != ssize_t(length))
			return false;
		if (!write(piece.data(), offset, length))
			return false;
		offset += off_t(length);
	}
	return true;
}
