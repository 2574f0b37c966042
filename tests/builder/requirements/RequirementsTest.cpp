/*
 * Checks the search for shared libraries, along a colon-separated path variable and through the
 * loader's configuration, and the making of name-and-signature entries for programs. The tests
 * plant small ELF files, text files and links in the test directory, run a search and compare the
 * leaf names it returns. The path variables belong to the whole process, so a test that depends on
 * one sets or clears it first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <Entry.h>

#include "DependentApp.h"
#include "SharedLibraries.h"
#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

// The start of a 64-bit little-endian ELF shared object: enough for the
// type sniffing and the loader's magic check.
std::string
ElfBytes()
{
	// 64 bytes is the size of a 64-bit ELF header, and fields not set below stay 0. Index 16 is
	// the low byte of the type field, where 3 means shared object.
	std::string bytes(64, '\0');
	bytes[0] = 0x7f;
	bytes[1] = 'E';
	bytes[2] = 'L';
	bytes[3] = 'F';
	bytes[4] = 2;
	bytes[5] = 1;
	bytes[6] = 1;
	bytes[16] = 3;
	return bytes;
}

std::string
Library(const std::string& relative)
{
	return WriteFile(relative, ElfBytes());
}

std::string
Folder(const std::string& relative)
{
	return TestDir() + "/" + relative;
}

std::vector<std::string>
Leaves(const std::vector<std::string>& paths)
{
	std::vector<std::string> leaves;
	for (const std::string& path : paths)
		leaves.push_back(SharedLibraries::LeafOf(path));
	return leaves;
}

entry_ref
RefFor(const std::string& path)
{
	entry_ref ref;
	EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
	return ref;
}

} // namespace

TEST(SharedLibraries, EveryAbsoluteFolderOfTheLibraryPathIsScanned)
{
	Library("one/libone.so");
	Library("one/deeper/libdeep.so.2");
	WriteFile("one/readme.txt", "not a program");
	Library("two/libone.so");

	// The path search goes into subfolders, as libdeep.so.2 shows, and lists a leaf name once for
	// each folder that holds it. Entries that do not start with a slash are skipped, so the fourth
	// case finds only the library in "two".
	const std::vector<std::tuple<const char*, std::string, std::vector<std::string>>> cases = {
		{ "unset", "", {} },
		{ "single entry", Folder("one"), { "libone.so", "libdeep.so.2" } },
		{ "found twice", Folder("two") + ":" + Folder("one"),
			{ "libone.so", "libone.so", "libdeep.so.2" } },
		{ "placeholders, relative and empty entries", "%A/lib:two::" + Folder("two"),
			{ "libone.so" } },
		{ "missing folder", Folder("none"), {} },
	};
	for (const auto& [label, value, expected] : cases) {
		// An unset variable differs from one set to an empty string, so this case removes it and
		// ignores the value in the table.
		if (std::string(label) == "unset")
			unsetenv("VARNOOK_LIBS_TEST");
		else
			setenv("VARNOOK_LIBS_TEST", value.c_str(), 1);
		std::vector<std::string> found = SharedLibraries::FindOnPath("VARNOOK_LIBS_TEST");
		std::vector<std::string> leaves = Leaves(found);
		// Folders are scanned in order; the files of one folder in any order.
		EXPECT_EQ(std::multiset<std::string>(leaves.begin(), leaves.end()),
			std::multiset<std::string>(expected.begin(), expected.end()))
			<< label;
		for (const std::string& path : found)
			EXPECT_EQ(path[0], '/') << label;
	}
	// The multisets above ignore order, so the order of the folders is checked here: "two" is
	// named first and has to come first, although "one" sorts before it.
	setenv("VARNOOK_LIBS_TEST", (Folder("two") + ":" + Folder("one")).c_str(), 1);
	std::vector<std::string> found = SharedLibraries::FindOnPath("VARNOOK_LIBS_TEST");
	ASSERT_FALSE(found.empty());
	EXPECT_EQ(found[0], Folder("two") + "/libone.so");
}

TEST(SharedLibraries, LoaderFoldersComeFromItsConfigurationAndTheStandardFolders)
{
	Library("conf/liba.so.1");
	Library("conf/libb.so");
	// Neither the name nor the content is enough alone: this file lacks the ELF magic, and
	// notalib.so lacks the "lib" prefix. The library in conf/sub stays out as well, since this
	// search does not descend into subfolders.
	WriteFile("conf/libtext.so", "not ELF");
	Library("conf/notalib.so");
	Library("conf/sub/libsub.so");
	Library("inc/libinc.so.3");
	Library("std/libstd.so");
	// The link and its target are both passed as standard folders, yet libstd.so may be listed
	// only once.
	fs::create_directory_symlink(Folder("std"), Folder("stdlink"));
	WriteFile("ld.so.conf.d/one.conf", "# a comment\n" + Folder("inc") + "  # trailing\n");
	std::string conf = WriteFile("ld.so.conf",
		Folder("conf") + "\nrelative/folder\ninclude ld.so.conf.d/*.conf\n\n");

	// Unlike the path search, this one is compared in exact order: the configured folders first,
	// then the included one, then the standard folders. The relative and missing folders add
	// nothing.
	std::vector<std::string> found = SharedLibraries::FindLoaderLibraries(
		conf.c_str(), { Folder("stdlink"), Folder("std"), Folder("missing") });
	EXPECT_EQ(Leaves(found),
		(std::vector<std::string> { "liba.so.1", "libb.so", "libinc.so.3", "libstd.so" }));

	// A folder the library path scanned already is not listed again.
	found = SharedLibraries::FindLoaderLibraries(
		conf.c_str(), { Folder("std") }, { fs::canonical(Folder("conf")).string() });
	EXPECT_EQ(Leaves(found), (std::vector<std::string> { "libinc.so.3", "libstd.so" }));

	// An include that includes itself ends.
	std::string loop = WriteFile("loop.conf", "include loop.conf\n" + Folder("inc") + "\n");
	// The folder stands after the self-include, so finding libinc.so.3 shows that reading went on
	// past it.
	found = SharedLibraries::FindLoaderLibraries(loop.c_str(), {});
	EXPECT_EQ(Leaves(found), (std::vector<std::string> { "libinc.so.3" }));
}

TEST(SharedLibraries, TheMachinesOwnLibrariesAreOffered)
{
	// With the variable cleared, the C library has to come from the loader's folders.
	unsetenv("LIBRARY_PATH");
	std::vector<std::string> leaves = Leaves(SharedLibraries::Find());
	bool hasC = false;
	// A match at position 0 is a prefix test, so versioned names such as libc.so.6 count too.
	for (const std::string& leaf : leaves)
		hasC = hasC || leaf.rfind("libc.so", 0) == 0;
	EXPECT_TRUE(hasC);
}

TEST(DependentApp, EntriesAreNameAndSignatureWithoutParentheses)
{
	std::string program = Folder("My Tool");
	fs::copy_file(BinDir() + "/Ostrel", program);
	std::string plain = WriteFile("notes.txt", "plain");
	std::string odd = Folder("odd(1)");
	fs::copy_file(BinDir() + "/Ostrel", odd);

	// The program is copied under another name, so the entry shows that the name comes from the
	// file and the signature from the program's content.
	LibString entry, name, signature;
	EXPECT_EQ(DependentApp::MakeEntry(RefFor(program), entry, name, signature),
		DependentApp::kEntryMade);
	EXPECT_STREQ(entry, "My Tool (application/x-vnd.Quendel.Ostrk)");

	// A file without a signature still makes an entry, with nothing between the parentheses.
	EXPECT_EQ(DependentApp::MakeEntry(RefFor(plain), entry, name, signature),
		DependentApp::kEntryMade);
	EXPECT_STREQ(entry, "notes.txt ()");

	// Parentheses mark off the signature in an entry, so a name that contains them is refused. The
	// name is filled in even then, and a caller can report it.
	EXPECT_EQ(DependentApp::MakeEntry(RefFor(odd), entry, name, signature),
		DependentApp::kNameHasParenthesis);
	EXPECT_STREQ(name, "odd(1)");

	// The ref is taken while the file exists, because RefFor expects the path to resolve, and the
	// file is removed afterwards.
	entry_ref gone = RefFor(plain);
	unlink(plain.c_str());
	EXPECT_EQ(DependentApp::MakeEntry(gone, entry, name, signature), DependentApp::kNoFile);
}
