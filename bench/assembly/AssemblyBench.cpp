// Builds an installer of 20 files of 10 MiB each (text and random data mixed)
// through the assembly thread, and runs the same zip commands (same program,
// same level, same folders) one after another, in one run. The ratio of the
// two shows what compressing side by side gains: with 8 or more cores it
// should be at most 0.3, with one core at most 1.05 (run it under
// `taskset -c 0` for that).
//
// VARNOOK_BENCH_ASSEMBLY_FILES and VARNOOK_BENCH_ASSEMBLY_MIB change the
// project, VARNOOK_BENCH_ASSEMBLY_JOBS the number of zips at once (default:
// one per core); the files go to $TMPDIR (or /tmp) and are removed afterwards.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <Message.h>
#include <OS.h>
#include <Path.h>

#include "CreateInstallThread.h"
#include "LibFileUtils.h"
#include "LibZip.h"

extern char** environ;

namespace {

const int kLevel = 6;
// Each side is timed this many times, alternating, and its best time kept,
// so that neither profits from a quieter moment of a shared machine.
const int kRounds = 3;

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

uint64
Next(uint64& state)
{
	state ^= state << 13;
	state ^= state >> 7;
	state ^= state << 17;
	return state;
}

// Blocks of 64 KiB, alternately words (compressible) and noise.
bool
MakeFile(const std::string& path, uint64 size, uint64 seed)
{
	const char* words[] = { "installer ", "archive ", "folder ", "resource ", "zip ", "file " };
	uint64 state = seed * 2654435761u + 88172645463325252ull;
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	if (fd < 0)
		return false;
	std::vector<char> buffer(64 * 1024);
	bool text = true;
	for (uint64 written = 0; written < size; text = !text) {
		size_t n = size_t(std::min<uint64>(buffer.size(), size - written));
		for (size_t j = 0; j < n;) {
			size_t length;
			if (text) {
				const char* word = words[Next(state) % 6];
				length = std::min(strlen(word), n - j);
				memcpy(buffer.data() + j, word, length);
			} else {
				uint64 value = Next(state);
				length = std::min(sizeof(value), n - j);
				memcpy(buffer.data() + j, &value, length);
			}
			j += length;
		}
		if (write(fd, buffer.data(), n) != ssize_t(n)) {
			close(fd);
			return false;
		}
		written += n;
	}
	close(fd);
	return true;
}

// The command the build runs for one file, started by hand in its folder.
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

long
PeakKiB()
{
	struct rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_maxrss;
}

void
BM_AssemblyAgainstSerialZip(benchmark::State& state)
{
	const uint64 files = Setting("VARNOOK_BENCH_ASSEMBLY_FILES", 20);
	const uint64 mib = Setting("VARNOOK_BENCH_ASSEMBLY_MIB", 10);
	BPath zip;
	if (!LibFindEnvFile("PATH", "zip", zip)) {
		state.SkipWithError("zip is not on PATH (its first folder is not searched)");
		return;
	}
	const char* tmp = getenv("TMPDIR");
	std::string folderTemplate = std::string(tmp != nullptr ? tmp : "/tmp") + "/vn-assembly-XXXXXX";
	std::vector<char> name(folderTemplate.begin(), folderTemplate.end());
	name.push_back('\0');
	if (mkdtemp(name.data()) == nullptr) {
		state.SkipWithError("cannot make a folder for the files");
		return;
	}
	const std::string folder = name.data();
	const std::string project = folder + "/Product";
	mkdir(project.c_str(), 0755);
	BMessage instructions;
	std::vector<std::string> leaves;
	for (uint64 i = 0; i < files; i++) {
		std::string leaf = "part " + std::to_string(i) + ".dat";
		if (!MakeFile(project + "/" + leaf, mib << 20, i)) {
			state.SkipWithError("cannot write the files");
			LibUnlink(folder.c_str());
			return;
		}
		leaves.push_back(leaf);
		BMessage entry;
		entry.AddString("file_name", (project + "/" + leaf).c_str());
		instructions.AddMessage("install_file", &entry);
	}
	const std::string output = folder + "/Product Installer";

	double serialSeconds = 0;
	double buildSeconds = 0;
	long peakBefore = 0;
	long peakAfter = 0;
	bool failed = false;
	for (auto _ : state) {
		for (int round = 0; round < kRounds && !failed; round++) {
			// The zip commands one after another.
			auto start = std::chrono::steady_clock::now();
			for (const std::string& leaf : leaves) {
				std::string archive = folder + "/by-hand.zip";
				unlink(archive.c_str());
				if (!ZipByHand(zip.Path(), project, leaf, archive)) {
					state.SkipWithError("zip failed");
					failed = true;
					break;
				}
			}
			double seconds = Seconds(start);
			serialSeconds = round == 0 ? seconds : std::min(serialSeconds, seconds);
			unlink((folder + "/by-hand.zip").c_str());
			if (failed)
				break;

			// The whole build through the thread.
			if (round == 0)
				peakBefore = PeakKiB();
			CreateInstallThread thread;
			thread.Configuration().AddString("audio_file", "None");
			thread.Configuration().AddMessage("install_instructions", &instructions);
			thread.Configuration().AddInt32("opt_compression", kLevel);
			thread.SetOutputPath(output.c_str());
			thread.SetJobs(int32(Setting("VARNOOK_BENCH_ASSEMBLY_JOBS", 0)));
			start = std::chrono::steady_clock::now();
			if (thread.Start(NULL) != B_OK) {
				state.SkipWithError("the build did not start");
				failed = true;
				break;
			}
			while (thread.Building())
				snooze(2000);
			seconds = Seconds(start);
			buildSeconds = round == 0 ? seconds : std::min(buildSeconds, seconds);
			peakAfter = std::max(peakAfter, PeakKiB());
			if (thread.FailedStep()[0] != '\0') {
				state.SkipWithError(thread.FailureReason());
				failed = true;
				break;
			}
		}
	}
	struct stat st;
	double outputMiB = stat(output.c_str(), &st) == 0 ? double(st.st_size) / (1 << 20) : 0;
	LibUnlink(folder.c_str());

	cpu_set_t set;
	int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
	state.counters["files"] = double(files);
	state.counters["MiB_each"] = double(mib);
	state.counters["cores"] = cores;
	state.counters["serial_zip_s"] = serialSeconds;
	state.counters["build_s"] = buildSeconds;
	state.counters["ratio"] = serialSeconds > 0 ? buildSeconds / serialSeconds : 0;
	state.counters["output_MiB"] = outputMiB;
	state.counters["peak_rss_growth_MiB"] = double(peakAfter - peakBefore) / 1024.0;
	// Other work on the machine takes cores from the side-by-side build.
	double load[1] = { 0 };
	if (getloadavg(load, 1) == 1)
		state.counters["load_1min"] = load[0];
}

} // namespace

BENCHMARK(BM_AssemblyAgainstSerialZip)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
