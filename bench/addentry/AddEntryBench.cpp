// Stores a folder of many files with LibAppResource::AddEntry and compares
// the time with running the same `zip -r` by hand (same program, same level,
// same folder). The difference is the store's own cost: starting zip,
// copying the archive into the resource in pieces and writing the file.
// The goal is an overhead under 5 % of the whole.
//
// VARNOOK_BENCH_ADDENTRY_BYTES sets the folder's total size (default
// 200 MiB), VARNOOK_BENCH_ADDENTRY_FILES the number of files (default 2000);
// the files go to $TMPDIR (or /tmp) and are removed afterwards.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <Path.h>
#include <StorageDefs.h>

#include "LibAppResource.h"
#include "LibFileUtils.h"
#include "LibZip.h"

extern char** environ;

namespace {

const int kLevel = 6;
const int32 kId = 2100;
const int kRounds = 2;

uint64
Setting(const char* name, uint64 fallback)
{
	const char* text = getenv(name);
	uint64 value = text != nullptr ? strtoull(text, nullptr, 10) : 0;
	return value > 0 ? value : fallback;
}

double
Seconds(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A small deterministic generator, so every run archives the same bytes.
uint64
Next(uint64& state)
{
	state ^= state << 13;
	state ^= state >> 7;
	state ^= state << 17;
	return state;
}

// Files of mixed sizes (a few large, many small) in a few sub-folders; half
// of them text-like (compressible), half noise.
bool
MakeTree(const std::string& root, uint64 totalBytes, uint64 files)
{
	uint64 state = 88172645463325252ull;
	std::vector<uint64> weights(files);
	uint64 weightSum = 0;
	for (uint64 i = 0; i < files; i++) {
		uint64 r = Next(state) % 1000;
		weights[i] = r < 20 ? 400 : (r < 200 ? 40 : 4);
		weightSum += weights[i];
	}
	const char* words[] = { "installer ", "archive ", "folder ", "resource ", "zip ", "file " };
	for (int i = 0; i < 10; i++)
		mkdir((root + "/part" + std::to_string(i)).c_str(), 0755);
	std::vector<char> buffer(64 * 1024);
	for (uint64 i = 0; i < files; i++) {
		uint64 size = totalBytes * weights[i] / weightSum;
		std::string path = root + "/part" + std::to_string(i % 10) + "/file" + std::to_string(i);
		int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		if (fd < 0)
			return false;
		bool text = i % 2 == 0;
		for (uint64 written = 0; written < size;) {
			size_t n = size_t(std::min<uint64>(buffer.size(), size - written));
			for (size_t j = 0; j < n;) {
				if (text) {
					const char* word = words[Next(state) % 6];
					size_t length = std::min(strlen(word), n - j);
					memcpy(buffer.data() + j, word, length);
					j += length;
				} else {
					uint64 value = Next(state);
					size_t length = std::min(sizeof(value), n - j);
					memcpy(buffer.data() + j, &value, length);
					j += length;
				}
			}
			if (write(fd, buffer.data(), n) != ssize_t(n)) {
				close(fd);
				return false;
			}
			written += n;
		}
		close(fd);
	}
	return true;
}

// The same command AddEntry runs, started by hand in the source's parent.
bool
ZipByHand(const std::string& zip, const std::string& parent, const std::string& leaf,
    const std::string& archive)
{
	std::string level = "-rq" + std::to_string(kLevel);
	std::string source = "./" + leaf;
	const char* argv[]
	    = { zip.c_str(), level.c_str(), archive.c_str(), "--", source.c_str(), nullptr };
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addchdir_np(&actions, parent.c_str());
	pid_t pid;
	int spawned
	    = posix_spawn(&pid, zip.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
	posix_spawn_file_actions_destroy(&actions);
	if (spawned != 0)
		return false;
	int status = 0;
	return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void
BM_AddEntryAgainstZip(benchmark::State& state)
{
	const uint64 totalBytes = Setting("VARNOOK_BENCH_ADDENTRY_BYTES", uint64(200) << 20);
	const uint64 files = Setting("VARNOOK_BENCH_ADDENTRY_FILES", 2000);
	BPath zip;
	if (!LibFindEnvFile("PATH", "zip", zip)) {
		state.SkipWithError("zip is not on PATH");
		return;
	}
	const char* tmp = getenv("TMPDIR");
	std::string folderTemplate = std::string(tmp != nullptr ? tmp : "/tmp") + "/vn-addentry-XXXXXX";
	std::vector<char> name(folderTemplate.begin(), folderTemplate.end());
	name.push_back('\0');
	if (mkdtemp(name.data()) == nullptr) {
		state.SkipWithError("cannot make a folder for the files");
		return;
	}
	const std::string folder = name.data();
	const std::string tree = folder + "/Product";
	const std::string archive = folder + "/by-hand.zip";
	const std::string host = folder + "/host.bin";
	mkdir(tree.c_str(), 0755);
	if (!MakeTree(tree, totalBytes, files)) {
		state.SkipWithError("cannot write the files");
		LibUnlink(folder.c_str());
		return;
	}

	double zipSeconds = 0;
	double addSeconds = 0;
	double archiveMiB = 0;
	for (auto _ : state) {
		// The best of a few rounds of each, alternating, so that neither
		// profits from a warmer cache.
		for (int round = 0; round < kRounds; round++) {
			unlink(archive.c_str());
			auto start = std::chrono::steady_clock::now();
			bool zipped = ZipByHand(zip.Path(), folder, "Product", archive);
			double seconds = Seconds(start);
			if (!zipped) {
				state.SkipWithError("zip failed");
				break;
			}
			zipSeconds = round == 0 ? seconds : std::min(zipSeconds, seconds);
			struct stat st;
			if (stat(archive.c_str(), &st) == 0)
				archiveMiB = double(st.st_size) / (1024.0 * 1024.0);
			unlink(archive.c_str());

			int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			bool ok = fd >= 0 && write(fd, "host", 4) == 4;
			if (fd >= 0)
				close(fd);
			start = std::chrono::steady_clock::now();
			{
				LibAppResource store(host.c_str(), B_READ_WRITE);
				ok = ok && store.AddEntry(tree.c_str(), kId, "Product", kLevel);
			}
			seconds = Seconds(start);
			if (!ok) {
				state.SkipWithError("AddEntry failed");
				break;
			}
			addSeconds = round == 0 ? seconds : std::min(addSeconds, seconds);
		}
	}
	LibUnlink(folder.c_str());

	state.counters["MiB"] = double(totalBytes) / (1024.0 * 1024.0);
	state.counters["files"] = double(files);
	state.counters["archive_MiB"] = archiveMiB;
	state.counters["zip_s"] = zipSeconds;
	state.counters["addentry_s"] = addSeconds;
	state.counters["overhead_pct"]
	    = addSeconds > 0 ? 100.0 * (addSeconds - zipSeconds) / addSeconds : 0;
}

} // namespace

BENCHMARK(BM_AddEntryAgainstZip)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
