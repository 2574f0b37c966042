// Start to first window drawn, for Varnook and for a minimal Qt Widgets
// program, measured the same way in one run: the time from just before the
// program is executed to the first complete paint of its first window, as
// the program itself reports it (VARNOOK_EXIT_AFTER_FIRST_PAINT). The two
// programs take turns, so that both see the same machine. The display is
// the environment's (offscreen when there is no DISPLAY).
//
// Counters: varnook_ms and qt_ms (medians), ratio (varnook / qt, the goal is
// at most 1.3).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* kBinDir = VARNOOK_BENCH_BIN_DIR;

long long
now_ns()
{
	struct timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/// Runs program once; milliseconds from exec to its first complete paint
/// (negative when it did not report one).
double
time_to_first_paint(const std::string& program, const std::string& stamp)
{
	unlink(stamp.c_str());
	setenv("VARNOOK_EXIT_AFTER_FIRST_PAINT", stamp.c_str(), 1);
	const char* argv[] = { program.c_str(), nullptr };
	pid_t pid;
	long long start = now_ns();
	if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ)
	    != 0)
		return -1;
	int status = 0;
	waitpid(pid, &status, 0);
	long long painted = 0;
	std::ifstream(stamp) >> painted;
	if (painted <= start)
		return -1;
	return double(painted - start) / 1e6;
}

double
median(std::vector<double> values)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	size_t n = values.size();
	return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void
BM_StartToFirstWindow(benchmark::State& state)
{
	std::string folder = "/tmp/varnook-bench-startup-" + std::to_string(getpid());
	std::string home = folder + "/home";
	std::string cmd = "/bin/mkdir";
	const char* mk[] = { cmd.c_str(), "-p", home.c_str(), nullptr };
	pid_t pid;
	if (posix_spawn(&pid, cmd.c_str(), nullptr, nullptr, const_cast<char**>(mk), environ) == 0)
		waitpid(pid, nullptr, 0);
	setenv("HOME", home.c_str(), 1);
	if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr)
		setenv("QT_QPA_PLATFORM", "offscreen", 0);
	std::string varnook = std::string(kBinDir) + "/varnook";
	std::string minimal = std::string(kBinDir) + "/bench_startup_qtminimal";
	std::string stamp = folder + "/painted";

	// One unmeasured start each, so that both find their files in the cache.
	time_to_first_paint(varnook, stamp);
	time_to_first_paint(minimal, stamp);

	std::vector<double> ours, theirs;
	for (auto _ : state) {
		double a = time_to_first_paint(varnook, stamp);
		double b = time_to_first_paint(minimal, stamp);
		if (a < 0 || b < 0) {
			state.SkipWithError("a program did not report its first paint");
			break;
		}
		ours.push_back(a);
		theirs.push_back(b);
		state.SetIterationTime((a + b) / 1000.0);
	}
	double v = median(ours), q = median(theirs);
	state.counters["varnook_ms"] = v;
	state.counters["qt_ms"] = q;
	state.counters["ratio"] = q > 0 ? v / q : 0;
	unlink(stamp.c_str());
}

} // namespace

BENCHMARK(BM_StartToFirstWindow)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
