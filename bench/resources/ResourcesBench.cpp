// Stores one large blob as a resource in 8 KiB pieces (AddResource, then
// WriteResource at growing offsets, as archives are stored) and reads it back
// in pieces. Reports the time against copying the same number of bytes with
// cp, and the peak resident memory, which must not grow with the blob.
//
// VARNOOK_BENCH_RESOURCE_BYTES sets the blob's size (default 1 GiB); the
// files go to $TMPDIR (or /tmp) and are removed afterwards.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <File.h>
#include <Resources.h>
#include <StorageDefs.h>

extern char** environ;

namespace {

const size_t kPieceSize = 8192;
const type_code kType = 'RAWT';
const int32 kId = 2100;

uint64
BlobSize()
{
	const char* text = getenv("VARNOOK_BENCH_RESOURCE_BYTES");
	uint64 size = text != nullptr ? strtoull(text, nullptr, 10) : 0;
	return size > 0 ? size : (uint64(1) << 30);
}

double
Seconds(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double
PeakResidentMiB()
{
	struct rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return double(usage.ru_maxrss) / 1024.0;
}

void
FillPiece(std::vector<char>& piece, uint64 offset)
{
	for (size_t i = 0; i < piece.size(); i += 8) {
		memcpy(piece.data() + i, &offset, 8);
		offset += 8;
	}
}

bool
RunCopy(const std::string& from, const std::string& to)
{
	const char* argv[] = { "cp", from.c_str(), to.c_str(), nullptr };
	pid_t pid;
	if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
		return false;
	int status = 0;
	return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void
BM_ResourceInPieces(benchmark::State& state)
{
	const uint64 size = BlobSize();
	const char* tmp = getenv("TMPDIR");
	std::string folderTemplate
		= std::string(tmp != nullptr ? tmp : "/tmp") + "/vn-res-bench-XXXXXX";
	std::vector<char> name(folderTemplate.begin(), folderTemplate.end());
	name.push_back('\0');
	if (mkdtemp(name.data()) == nullptr) {
		state.SkipWithError("cannot make a folder for the files");
		return;
	}
	const std::string folder = name.data();
	const std::string source = folder + "/source.bin";
	const std::string copy = folder + "/copy.bin";
	const std::string host = folder + "/host.bin";
	std::vector<char> piece(kPieceSize);

	// The file cp copies, made once.
	{
		int fd = open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		for (uint64 offset = 0; fd >= 0 && offset < size; offset += kPieceSize) {
			FillPiece(piece, offset);
			size_t n = size_t(std::min<uint64>(kPieceSize, size - offset));
			if (write(fd, piece.data(), n) != ssize_t(n))
				break;
		}
		if (fd >= 0)
			close(fd);
	}
	const double residentBefore = PeakResidentMiB();

	double copySeconds = 0;
	double writeSeconds = 0;
	double readSeconds = 0;
	bool ok = true;
	for (auto _ : state) {
		auto start = std::chrono::steady_clock::now();
		ok = RunCopy(source, copy);
		copySeconds = Seconds(start);
		unlink(copy.c_str());
		if (!ok) {
			state.SkipWithError("cp failed");
			break;
		}

		int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		ok = fd >= 0 && write(fd, "host", 4) == 4;
		if (fd >= 0)
			close(fd);
		start = std::chrono::steady_clock::now();
		{
			BFile file(host.c_str(), B_READ_ONLY);
			BResources resources(&file);
			for (uint64 offset = 0; ok && offset < size; offset += kPieceSize) {
				FillPiece(piece, offset);
				size_t n = size_t(std::min<uint64>(kPieceSize, size - offset));
				status_t status = offset == 0
					? resources.AddResource(kType, kId, piece.data(), n, "blob")
					: resources.WriteResource(kType, kId, piece.data(), off_t(offset), n);
				ok = status == B_OK;
			}
			ok = ok && resources.Sync() == B_OK;
		}
		writeSeconds = Seconds(start);

		start = std::chrono::steady_clock::now();
		{
			BFile file(host.c_str(), B_READ_ONLY);
			BResources resources(&file);
			std::vector<char> expected(kPieceSize);
			for (uint64 offset = 0; ok && offset < size; offset += kPieceSize) {
				size_t n = size_t(std::min<uint64>(kPieceSize, size - offset));
				ok = resources.ReadResource(kType, kId, piece.data(), off_t(offset), n) == B_OK;
				FillPiece(expected, offset);
				ok = ok && memcmp(piece.data(), expected.data(), n) == 0;
			}
		}
		readSeconds = Seconds(start);
		if (!ok)
			state.SkipWithError("storing or reading the blob failed");
	}

	unlink(source.c_str());
	unlink(copy.c_str());
	unlink(host.c_str());
	rmdir(folder.c_str());

	state.counters["MiB"] = double(size) / (1024.0 * 1024.0);
	state.counters["cp_s"] = copySeconds;
	state.counters["write_s"] = writeSeconds;
	state.counters["read_s"] = readSeconds;
	state.counters["write_vs_cp"] = copySeconds > 0 ? writeSeconds / copySeconds : 0;
	state.counters["read_vs_cp"] = copySeconds > 0 ? readSeconds / copySeconds : 0;
	state.counters["peak_rss_MiB_before"] = residentBefore;
	state.counters["peak_rss_MiB"] = PeakResidentMiB();
}

} // namespace

BENCHMARK(BM_ResourceInPieces)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
