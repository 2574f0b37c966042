#pragma once

// Builds installers the way the builder lays them out (the runtime program
// with the configuration, the uninstaller and one zip archive per file as
// resources) and runs them as a person would from a terminal.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <File.h>
#include <FindDirectory.h>
#include <Launch.h>
#include <Message.h>
#include <Resources.h>

#include "TestEnvironment.h"

namespace RuntimeTest {

using VarnookTest::BinDir;

inline bool
Exists(const std::string& path)
{
	struct stat st;
	return lstat(path.c_str(), &st) == 0;
}

inline std::string
Read(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream all;
	all << in.rdbuf();
	return all.str();
}

inline void
Write(const std::string& path, const std::string& text)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// A zip archive of `source` made as the builder makes it (in its parent
/// folder, so the members start with its leaf name).
inline std::string
ZipEntry(const std::string& source, int level = 6)
{
	std::string parent = source.substr(0, source.rfind('/'));
	std::string leaf = source.substr(source.rfind('/') + 1);
	static int counter = 0;
	std::string archive = VarnookTest::TestDir() + "/archive-" + std::to_string(counter++) + ".zip";
	std::string flag = "-rq" + std::to_string(level);
	const char* argv[] = { "zip", flag.c_str(), archive.c_str(), "--", leaf.c_str(), nullptr };
	vn_launch_options options;
	options.folder = parent.c_str();
	int exitStatus = -1;
	EXPECT_EQ(vn_run_program(argv, &exitStatus, options), B_OK);
	EXPECT_EQ(exitStatus, 0) << source;
	std::string data = Read(archive);
	unlink(archive.c_str());
	return data;
}

/// A zip archive written member by member (stored, no compression), for
/// archives that `zip` would never make.
struct RawMember {
	std::string name;
	std::string data;
	uint32 mode = 0100644;
};

inline std::string
RawZip(const std::vector<RawMember>& members)
{
	auto le16 = [](std::string& s, uint16 v) { s += char(v & 0xff); s += char(v >> 8); };
	auto le32 = [&](std::string& s, uint32 v) { le16(s, uint16(v & 0xffff)); le16(s, uint16(v >> 16)); };
	std::string body, directory;
	for (const RawMember& m : members) {
		uint32 crc = uint32(crc32(0, (const Bytef*)m.data.data(), uInt(m.data.size())));
		uint32 offset = uint32(body.size());
		le32(body, 0x04034b50);
		le16(body, 10); le16(body, 0); le16(body, 0); le16(body, 0); le16(body, 0);
		le32(body, crc); le32(body, uint32(m.data.size())); le32(body, uint32(m.data.size()));
		le16(body, uint16(m.name.size())); le16(body, 0);
		body += m.name + m.data;
		le32(directory, 0x02014b50);
		le16(directory, 0x031e); le16(directory, 10); le16(directory, 0); le16(directory, 0);
		le16(directory, 0); le16(directory, 0);
		le32(directory, crc); le32(directory, uint32(m.data.size())); le32(directory, uint32(m.data.size()));
		le16(directory, uint16(m.name.size())); le16(directory, 0); le16(directory, 0);
		le16(directory, 0); le16(directory, 0); le32(directory, m.mode << 16); le32(directory, offset);
		directory += m.name;
	}
	std::string end;
	le32(end, 0x06054b50); le16(end, 0); le16(end, 0);
	le16(end, uint16(members.size())); le16(end, uint16(members.size()));
	le32(end, uint32(directory.size())); le32(end, uint32(body.size())); le16(end, 0);
	return body + directory + end;
}

/// One file of a project: its path here and its install attributes.
struct ProjectFile {
	std::string path;
	std::string groups = "Typical;";
	std::string destination = "User Selected";
	std::string destinationExists = "Prompt";
	std::string link = "None";
	std::string linkExists = "Prompt";
	std::string deinstallable = "True";
	std::string archive; ///< the archive to store; empty: zip the path
	bool omitArchive = false;
};

/// Adds one file's "install_file" entry to the instructions.
inline void
AddInstruction(BMessage& instructions, const ProjectFile& file)
{
	BMessage entry, meta;
	entry.AddString("file_name", file.path);
	entry.AddInt8("file_type", 0);
	entry.AddString("groups", file.groups);
	meta.AddString("destination", file.destination);
	meta.AddString("destination_exists", file.destinationExists);
	meta.AddString("link", file.link);
	meta.AddString("link_exists", file.linkExists);
	meta.AddString("deinstallable", file.deinstallable);
	entry.AddMessage("install_meta", &meta);
	instructions.AddMessage("install_file", &entry);
}

/// Writes an installer at `output`: the runtime, the uninstaller archive,
/// the configuration (with "install_instructions" made from `files`) and
/// the files' archives.
inline void
MakeInstaller(const std::string& output, BMessage configuration,
    const std::vector<ProjectFile>& files, const std::string& rawConfiguration = "")
{
	std::string runtime = Read(BinDir() + "/Ostrel");
	ASSERT_FALSE(runtime.empty());
	Write(output, runtime);
	chmod(output.c_str(), 0755);
	BMessage instructions;
	for (const ProjectFile& f : files)
		AddInstruction(instructions, f);
	configuration.AddMessage("install_instructions", &instructions);

	BFile file(output.c_str(), B_READ_WRITE);
	BResources resources(&file);
	ASSERT_EQ(resources.InitCheck(), B_OK);
	std::string uninstaller = ZipEntry(BinDir() + "/Delvane", 9);
	ASSERT_EQ(resources.AddResource('RAWT', 2001, uninstaller.data(), uninstaller.size(), "Delvane"), B_OK);
	std::string flat = rawConfiguration;
	if (flat.empty()) {
		ssize_t size = configuration.FlattenedSize();
		flat.resize(size_t(size));
		ASSERT_EQ(configuration.Flatten(&flat[0], size), B_OK);
	}
	ASSERT_EQ(resources.AddResource('CSTR', 2002, flat.data(), flat.size(), "VNK:configuration"), B_OK);
	for (size_t i = 0; i < files.size(); i++) {
		if (files[i].omitArchive)
			continue;
		std::string archive = files[i].archive.empty() ? ZipEntry(files[i].path) : files[i].archive;
		std::string leaf = files[i].path.substr(files[i].path.rfind('/') + 1);
		ASSERT_EQ(resources.AddResource('RAWT', int32(2100 + i), archive.data(), archive.size(),
		              leaf.c_str()),
		    B_OK);
	}
	ASSERT_EQ(resources.Sync(), B_OK);
}

/// Runs a program with arguments; its exit status, output in `output`.
inline int
RunProgram(const std::vector<std::string>& args, std::string* output = nullptr,
    const std::string& input = "")
{
	std::string out = VarnookTest::TestDir() + "/run-output";
	std::string in = VarnookTest::TestDir() + "/run-input";
	Write(in, input);
	pid_t child = fork();
	if (child == 0) {
		int inFd = open(in.c_str(), O_RDONLY);
		int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(inFd, 0);
		dup2(outFd, 1);
		dup2(outFd, 2);
		std::vector<char*> argv;
		for (const std::string& a : args)
			argv.push_back(const_cast<char*>(a.c_str()));
		argv.push_back(nullptr);
		execv(argv[0], argv.data());
		_exit(127);
	}
	int status = 0;
	waitpid(child, &status, 0);
	if (output != nullptr)
		*output = Read(out);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Every path below `folder`: files with their size and check sum, links
/// with their target.
inline std::string
Listing(const std::string& folder)
{
	std::string listing;
	std::vector<std::string> pending = { "" };
	while (!pending.empty()) {
		std::string rel = pending.back();
		pending.pop_back();
		std::string path = folder + rel;
		struct stat st;
		if (lstat(path.c_str(), &st) != 0)
			continue;
		if (S_ISLNK(st.st_mode)) {
			char target[4096];
			ssize_t n = readlink(path.c_str(), target, sizeof(target));
			listing += rel + " -> " + std::string(target, size_t(n > 0 ? n : 0)) + "\n";
		} else if (S_ISDIR(st.st_mode)) {
			listing += rel + "/\n";
			std::vector<std::string> names;
			if (DIR* dir = opendir(path.c_str())) {
				while (struct dirent* e = readdir(dir)) {
					if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
						names.push_back(e->d_name);
				}
				closedir(dir);
			}
			std::sort(names.rbegin(), names.rend());
			for (const std::string& n : names)
				pending.push_back(rel + "/" + n);
		} else {
			std::string data = Read(path);
			listing += rel + " = " + std::to_string(data.size()) + " bytes, crc "
			    + std::to_string(crc32(0, (const Bytef*)data.data(), uInt(data.size()))) + "\n";
		}
	}
	return listing;
}

} // namespace RuntimeTest
