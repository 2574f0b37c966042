// Flattening and unflattening a message shaped like a project document of
// 10,000 files: one nested message per file with a dozen fields.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <DataIO.h>
#include <Message.h>

namespace {

// The size of the project in every benchmark here except BM_ManyFields, so their times can be
// compared with each other.
constexpr int kFiles = 10000;

// Every value derives from the index, so each call builds the same message and the benchmarks work
// on equal data.
BMessage
make_project(int files)
{
	BMessage project('VNKP');
	project.AddString("name", "Benchmark product");
	project.AddInt32("version", 3);
	for (int i = 0; i < files; i++) {
		BMessage file('FILE');
		std::string name = "file" + std::to_string(i) + ".dat";
		file.AddString("name", name);
		// Spreads the files over 97 module folders: file 96 is in module96, file 97 in module0
		// again.
		file.AddString("source", "/home/dev/project/src/module" + std::to_string(i % 97) + "/" + name);
		file.AddString("destination", "B_APPS_DIRECTORY/Product/data");
		file.AddInt32("group", i % 7);
		file.AddInt32("mode", 0644);
		file.AddInt64("size", int64(i) * 4099);
		file.AddInt64("modified", 1700000000000000LL + i);
		file.AddBool("compress", (i & 1) != 0);
		file.AddBool("executable", (i % 5) == 0);
		file.AddBool("replace", true);
		file.AddString("groups", "Minimal");
		// A second value under the same name, so this field is an array of two and not a field of
		// its own.
		file.AddString("groups", "Full");
		file.AddInt32("index", i);
		project.AddMessage("file", &file);
	}
	return project;
}

void
BM_Flatten(benchmark::State& state)
{
	BMessage project = make_project(kFiles);
	std::string bytes;
	for (auto _ : state) {
		// Clearing normally keeps the string's storage, so later iterations need not grow it
		// again. BM_FlattenToStream starts with a new buffer each time and pays for the growth.
		bytes.clear();
		if (project.Flatten(&bytes) != B_OK)
			state.SkipWithError("Flatten failed");
		benchmark::DoNotOptimize(bytes.data());
	}
	state.counters["bytes"] = double(bytes.size());
	// Uses the size of the last result, which holds for every iteration because the message does
	// not change.
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Flatten)->Unit(benchmark::kMillisecond);

void
BM_FlattenToStream(benchmark::State& state)
{
	BMessage project = make_project(kFiles);
	for (auto _ : state) {
		BMallocIO io;
		ssize_t size = 0;
		if (project.Flatten(&io, &size) != B_OK)
			state.SkipWithError("Flatten failed");
		benchmark::DoNotOptimize(io.Buffer());
	}
}
BENCHMARK(BM_FlattenToStream)->Unit(benchmark::kMillisecond);

void
BM_Unflatten(benchmark::State& state)
{
	BMessage project = make_project(kFiles);
	std::string bytes;
	project.Flatten(&bytes);
	for (auto _ : state) {
		// A new message each time; destroying it at the end of the iteration is part of the time.
		BMessage read;
		if (read.Unflatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
			state.SkipWithError("Unflatten failed");
		benchmark::DoNotOptimize(read.what);
	}
	state.counters["bytes"] = double(bytes.size());
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Unflatten)->Unit(benchmark::kMillisecond);

void
BM_UnflattenFromStream(benchmark::State& state)
{
	BMessage project = make_project(kFiles);
	std::string bytes;
	project.Flatten(&bytes);
	for (auto _ : state) {
		// Made anew in each iteration, so that reading starts at position 0 again.
		BMemoryIO io(bytes.data(), bytes.size());
		BMessage read;
		if (read.Unflatten(&io) != B_OK)
			state.SkipWithError("Unflatten failed");
		benchmark::DoNotOptimize(read.what);
	}
}
BENCHMARK(BM_UnflattenFromStream)->Unit(benchmark::kMillisecond);

void
BM_FindEveryFile(benchmark::State& state)
{
	BMessage project = make_project(kFiles);
	for (auto _ : state) {
		// 64 bits are needed: the sizes of 10,000 files add up to 4099 * 49,995,000 =
		// 204,929,505,000.
		int64 total = 0;
		BMessage file;
		// Each call fills the same message with the next file's record. The loop ends when index
		// 10,000 is not found.
		for (int32 i = 0; project.FindMessage("file", i, &file) == B_OK; i++)
			total += file.FindInt64("size");
		benchmark::DoNotOptimize(total);
	}
}
BENCHMARK(BM_FindEveryFile)->Unit(benchmark::kMillisecond);

// A message of n distinct fields read back, printed and flattened: each
// grows about in proportion to n, with no lookup that scans the fields.
void
BM_ManyFields(benchmark::State& state)
{
	const int count = int(state.range(0));
	BMessage message('MANY');
	for (int i = 0; i < count; i++)
		message.AddInt32(("field " + std::to_string(i)).c_str(), i);
	std::string bytes;
	message.Flatten(&bytes);
	for (auto _ : state) {
		BMessage read;
		if (read.Unflatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
			state.SkipWithError("Unflatten failed");
		std::string text = read.ToString();
		std::string again;
		read.Flatten(&again);
		benchmark::DoNotOptimize(text.size() + again.size());
	}
	// Counts fields as items, so with linear growth the items per second stay about level from
	// 25,000 to 100,000 fields.
	state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_ManyFields)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int
main(int argc, char** argv)
{
	// Built only to print the flattened size; each benchmark makes its own project.
	BMessage project = make_project(kFiles);
	printf("Project of %d files: flattened size %zd bytes\n", kFiles, project.FlattenedSize());
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
