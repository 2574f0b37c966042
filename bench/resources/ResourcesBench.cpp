// Stores one large blob as a resource in 8 KiB pieces (AddResource, then
// WriteResource at growing offsets, as archives are stored), durably (Sync
// writes the file to disk), and reads it back in 8 KiB pieces. Compares with
// what the system's cp costs for the same bytes: writing against cp plus a
// sync of the copy, reading against cp alone.
//
// The figures mean something only when both sides meet the same machine:
// the source is written and synced once before anything is timed, a first
// round warms the caches and is not counted, and then every round times cp
// and the store back to back (in alternating order). Each ratio is the
// median of the rounds' ratios. Peak resident memory is reported before and
// after: it must not grow with the blob.
//
// VARNOOK_BENCH_RESOURCE_BYTES sets the blob's size (default 1 GiB),
// VARNOOK_BENCH_ROUNDS the counted rounds (default 5); the files go to
// $TMPDIR (or /tmp) and are removed afterwards.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

double
PeakResidentMiB()
{
	struct rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return double(usage.ru_maxrss) / 1024.0;
}

// Every 8 bytes hold their own offset: a piece read back is checked by its
// first word alone, so checking costs nothing next to reading.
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

bool
SyncFile(const std::string& path)
{
	int fd = open(path.c_str(), O_RDONLY);
	bool ok = fd >= 0 && fsync(fd) == 0;
	if (fd >= 0)
		close(fd);
	return ok;
}

struct Round {
	double copy = 0;
	double copySync = 0;
	double write = 0;
	double read = 0;
};

class Files {
public:
	Files(uint64 size)
		: fSize(size)
	{
		const char* tmp = getenv("TMPDIR");
		std::string folderTemplate
			= std::string(tmp != nullptr ? tmp : "/tmp") + "/vn-res-bench-XXXXXX";
		std::vector<char> name(folderTemplate.begin(), folderTemplate.end());
		name.push_back('\0');
		if (mkdtemp(name.data()) == nullptr)
			return;
		fFolder = name.data();
		source = fFolder + "/source.bin";
		copy = fFolder + "/copy.bin";
		host = fFolder + "/host.bin";
	}

	~Files()
	{
		if (fFolder.empty())
			return;
		unlink(source.c_str());
		unlink(copy.c_str());
		unlink(host.c_str());
		rmdir(fFolder.c_str());
	}

	bool
	MakeSource()
	{
		if (fFolder.empty())
			return false;
		std::vector<char> piece(1 << 20);
		int fd = open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		bool ok = fd >= 0;
		for (uint64 offset = 0; ok && offset < fSize; offset += piece.size()) {
			size_t n = size_t(std::min<uint64>(piece.size(), fSize - offset));
			std::vector<char> part(n);
			FillPiece(part, offset);
			ok = write(fd, part.data(), n) == ssize_t(n);
		}
		ok = ok && fsync(fd) == 0;
		if (fd >= 0)
			close(fd);
		return ok;
	}

	bool
	TimeCopy(Round* round)
	{
		unlink(copy.c_str());
		auto start = std::chrono::steady_clock::now();
		bool ok = RunCopy(source, copy);
		round->copy = Seconds(start);
		ok = ok && SyncFile(copy);
		round->copySync = Seconds(start);
		unlink(copy.c_str());
		return ok;
	}

	bool
	TimeStore(Round* round)
	{
		int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		bool ok = fd >= 0 && write(fd, "host", 4) == 4 && fsync(fd) == 0;
		if (fd >= 0)
			close(fd);
		std::vector<char> piece(kPieceSize);
		auto start = std::chrono::steady_clock::now();
		{
			BFile file(host.c_str(), B_READ_ONLY);
			BResources resources(&file);
			for (uint64 offset = 0; ok && offset < fSize; offset += kPieceSize) {
				FillPiece(piece, offset);
				size_t n = size_t(std::min<uint64>(kPieceSize, fSize - offset));
				status_t status = offset == 0
					? resources.AddResource(kType, kId, piece.data(), n, "blob")
					: resources.WriteResource(kType, kId, piece.data(), off_t(offset), n);
				ok = status == B_OK;
			}
			ok = ok && resources.Sync() == B_OK;
		}
		round->write = Seconds(start);

		start = std::chrono::steady_clock::now();
		{
			BFile file(host.c_str(), B_READ_ONLY);
			BResources resources(&file);
			for (uint64 offset = 0; ok && offset < fSize; offset += kPieceSize) {
				size_t n = size_t(std::min<uint64>(kPieceSize, fSize - offset));
				ok = resources.ReadResource(kType, kId, piece.data(), off_t(offset), n) == B_OK;
				uint64 first;
				memcpy(&first, piece.data(), 8);
				ok = ok && first == offset;
			}
		}
		round->read = Seconds(start);
		unlink(host.c_str());
		return ok;
	}

	std::string source;
	std::string copy;
	std::string host;

private:
	uint64 fSize;
	std::string fFolder;
};

double
Median(std::vector<double> values)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	size_t middle = values.size() / 2;
	return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void
BM_ResourceInPieces(benchmark::State& state)
{
	const uint64 size = Setting("VARNOOK_BENCH_RESOURCE_BYTES", uint64(1) << 30);
	const int rounds = int(Setting("VARNOOK_BENCH_ROUNDS", 5));
	Files files(size);
	if (!files.MakeSource()) {
		state.SkipWithError("cannot make the file cp copies");
		return;
	}
	const double residentBefore = PeakResidentMiB();
	std::vector<Round> counted;
	for (auto _ : state) {
		// Round 0 warms the caches and is not counted.
		for (int i = 0; i <= rounds; i++) {
			Round round;
			bool ok = i % 2 == 0 ? files.TimeCopy(&round) && files.TimeStore(&round)
								 : files.TimeStore(&round) && files.TimeCopy(&round);
			if (!ok) {
				state.SkipWithError("cp, or storing or reading the blob, failed");
				return;
			}
			if (i > 0)
				counted.push_back(round);
		}
	}
	std::vector<double> write, read, writeRatio, readRatio, copy, copySync;
	for (const Round& round : counted) {
		write.push_back(round.write);
		read.push_back(round.read);
		copy.push_back(round.copy);
		copySync.push_back(round.copySync);
		writeRatio.push_back(round.write / round.copySync);
		readRatio.push_back(round.read / round.copy);
	}
	state.counters["MiB"] = double(size) / (1024.0 * 1024.0);
	state.counters["rounds"] = double(counted.size());
	state.counters["cp_s"] = Median(copy);
	state.counters["cp_sync_s"] = Median(copySync);
	state.counters["write_s"] = Median(write);
	state.counters["read_s"] = Median(read);
	state.counters["write_vs_cp_sync"] = Median(writeRatio);
	state.counters["read_vs_cp"] = Median(readRatio);
	state.counters["peak_rss_MiB_before"] = residentBefore;
	state.counters["peak_rss_MiB"] = PeakResidentMiB();
}

} // namespace

BENCHMARK(BM_ResourceInPieces)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
