// A project of 1,000 and 10,000 files at the install list: every file on
// disk, with an icon and six attribute rows on average (plain files have
// five, programs seven; the project alternates them). Measured: opening
// the document into the Installation pane (read the bytes, unflatten, build
// the rows), saving it (write the rows, flatten, write the bytes), checking
// that every file exists, and expanding every file. Beside them the floor
// they are held to: reading or writing the document's bytes plus
// unflattening or flattening its message.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <Application.h>
#include <Bitmap.h>
#include <DataIO.h>
#include <Entry.h>
#include <Message.h>
#include <TestHooks.h>
#include <View.h>
#include <Window.h>

#include "InstallInstallationPane.h"
#include "InstallListItem.h"
#include "InstallListView.h"
#include "LibPathUtils.h"

namespace {

// Set once in main before a benchmark runs and shared by the benchmarks. There is one list for all
// of them, so each one that fills it holds the window's lock meanwhile and clears it before
// unlocking; the next then starts from an empty list.
BWindow* sWindow = nullptr;
InstallListView* sList = nullptr;
std::string sFolder;
/// The document of each size, written once.
std::map<int, std::string> sDocuments;

// A file that cannot be opened gives an empty string, and a read error ends the loop just as the
// end of the file does.
std::string
read_bytes(const std::string& path)
{
	std::string bytes;
	int fd = open(path.c_str(), O_RDONLY);
	if (fd < 0)
		return bytes;
	char buffer[1 << 16];
	ssize_t n;
	while ((n = read(fd, buffer, sizeof buffer)) > 0)
		bytes.append(buffer, size_t(n));
	close(fd);
	return bytes;
}

// Replaces what the file held, so repeated saves to one path do not grow it.
void
write_bytes(const std::string& path, const char* data, size_t size)
{
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	if (fd < 0)
		return;
	if (write(fd, data, size) != ssize_t(size))
		perror("write");
	close(fd);
}

/// The document of a project of files, made once per size.
const std::string&
document(int files)
{
	// Callers keep the returned reference while documents of other sizes are added. That works
	// because a std::map does not move its elements on insertion.
	auto found = sDocuments.find(files);
	if (found != sDocuments.end())
		return found->second;

	BBitmap icon(BRect(0, 0, 15, 15), B_CMAP8);
	uint8* bits = static_cast<uint8*>(icon.Bits());
	// A varied pattern instead of one flat colour. The value wraps at 256, so byte 36 is 252 and
	// byte 37 is 3.
	for (int32 i = 0; i < icon.BitsLength(); i++)
		bits[i] = uint8(i * 7);
	BMessage iconArchive;
	icon.Archive(&iconArchive, true);

	BMessage instructions;
	for (int i = 0; i < files; i++) {
		std::string path = sFolder + "/file " + std::to_string(i) + ".dat";
		// Documents of different sizes share the files on disk, since the names depend on the
		// index alone. After the project of 1,000, the one of 10,000 finds files 0 to 999 in place
		// and writes the other 9,000.
		if (access(path.c_str(), F_OK) != 0)
			write_bytes(path, "payload", 7);
		bool program = i % 2 == 1;
		BMessage entry;
		entry.AddString("file_name", path.c_str());
		entry.AddInt8("file_type", program ? 1 : 0);
		entry.AddInt32("file_size", 7);
		entry.AddInt64("file_creation", 1700000000);
		entry.AddInt64("file_modified", 1700000000);
		entry.AddInt64("file_accessed", 1700000000);
		entry.AddMessage("file_icon", &iconArchive);
		entry.AddString("groups", "Typical;");
		entry.AddInt32("file_size", 7);
		BMessage meta;
		meta.AddString("destination", "Common Bin");
		meta.AddString("destination_exists", "Replace");
		meta.AddString("link", "None");
		meta.AddString("link_exists", "Prompt");
		meta.AddString("deinstallable", "True");
		if (program) {
			meta.AddString("auto_launch", "False");
			meta.AddString("auto_launch_reason", "");
		}
		entry.AddMessage("install_meta", &meta);
		instructions.AddMessage("install_file", &entry);
	}
	BMessage config;
	config.AddMessage("install_instructions", &instructions);
	BMallocIO buffer;
	config.Flatten(&buffer);
	std::string path = sFolder + "/project-" + std::to_string(files) + ".vnprj";
	write_bytes(path, static_cast<const char*>(buffer.Buffer()), buffer.BufferLength());
	// The assignment yields the string inside the map, not the local path, so the reference
	// outlives this call.
	return sDocuments[files] = path;
}

// The timed part of opening: read, unflatten, build the rows. The caller holds the window's lock
// and starts from an empty list, as nothing is cleared here.
void
open_project(const std::string& path)
{
	std::string bytes = read_bytes(path);
	BMessage config;
	config.Unflatten(bytes.data(), ssize_t(bytes.size()));
	// Takes the nested message by pointer, without the copy that FindMessage makes; BM_CopyEntries
	// shows the price of that copy. A document without the field leaves the list as it was.
	const BMessage* instructions = config.vn_MessageAt("install_instructions");
	if (instructions != nullptr)
		sList->Read(*instructions);
}

// The reverse of open_project, and the same steps that BM_SaveBreakdown times one by one. A change
// to one belongs in the other, or their figures stop matching.
void
save_project(const std::string& path)
{
	BMessage instructions;
	BMessage folders;
	sList->Write(instructions, folders);
	BMessage config;
	// Both messages are moved in because they hold a record for every file; neither is used again
	// here.
	config.vn_AddMessage("install_instructions", std::move(instructions));
	config.vn_AddMessage("custom_folder", std::move(folders));
	BMallocIO buffer;
	config.Flatten(&buffer);
	write_bytes(path, static_cast<const char*>(buffer.Buffer()), buffer.BufferLength());
}

// The floor for BM_Open: the same bytes and the same unflattening, but no rows. The document is
// made before the loop, so its cost stays out of the time.
void
BM_ReadAndUnflatten(benchmark::State& state)
{
	const std::string& path = document(int(state.range(0)));
	for (auto _ : state) {
		std::string bytes = read_bytes(path);
		BMessage config;
		config.Unflatten(bytes.data(), ssize_t(bytes.size()));
		benchmark::DoNotOptimize(config.CountNames(B_ANY_TYPE));
	}
	state.counters["bytes"] = double(read_bytes(path).size());
}
BENCHMARK(BM_ReadAndUnflatten)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// What reading the records by copies (FindMessage) would cost, for comparison.
void
BM_CopyEntries(benchmark::State& state)
{
	const std::string& path = document(int(state.range(0)));
	std::string bytes = read_bytes(path);
	BMessage config;
	config.Unflatten(bytes.data(), ssize_t(bytes.size()));
	for (auto _ : state) {
		BMessage instructions;
		config.FindMessage("install_instructions", &instructions);
		BMessage entry;
		// The loop has no count to go by; it ends at the first index for which FindMessage fails.
		for (int32 i = 0; instructions.FindMessage("install_file", i, &entry) == B_OK; i++)
			benchmark::DoNotOptimize(entry.CountNames(B_ANY_TYPE));
	}
}
BENCHMARK(BM_CopyEntries)->Arg(10000)->Unit(benchmark::kMillisecond);

void
BM_Open(benchmark::State& state)
{
	const std::string& path = document(int(state.range(0)));
	sWindow->Lock();
	for (auto _ : state) {
		// Into an empty list, as a new window shows it.
		state.PauseTiming();
		// Emptying the list is left out of the time, so the figure covers opening alone.
		sList->Clear();
		state.ResumeTiming();
		open_project(path);
		benchmark::DoNotOptimize(sList->FullListCountItems());
	}
	// Taken before Clear, while the rows are still there. The full list count includes the rows
	// hidden under collapsed files.
	state.counters["rows"] = sList->FullListCountItems();
	sList->Clear();
	sWindow->Unlock();
}
BENCHMARK(BM_Open)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The floor for BM_Save: flattening and writing a message that is already built. It writes to a
// copy, because the document itself is read again by the other benchmarks.
void
BM_FlattenAndWrite(benchmark::State& state)
{
	const std::string& path = document(int(state.range(0)));
	std::string bytes = read_bytes(path);
	BMessage config;
	config.Unflatten(bytes.data(), ssize_t(bytes.size()));
	std::string out = path + ".copy";
	for (auto _ : state) {
		BMallocIO buffer;
		config.Flatten(&buffer);
		write_bytes(out, static_cast<const char*>(buffer.Buffer()), buffer.BufferLength());
	}
}
BENCHMARK(BM_FlattenAndWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void
BM_Save(benchmark::State& state)
{
	const std::string& path = document(int(state.range(0)));
	sWindow->Lock();
	// Opened once and outside the time; each iteration then saves the same rows over the same
	// output file.
	open_project(path);
	std::string out = path + ".saved";
	for (auto _ : state)
		save_project(out);
	sList->Clear();
	sWindow->Unlock();
}
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void
BM_SaveBreakdown(benchmark::State& state)
{
	const std::string& path = document(int(state.range(0)));
	sWindow->Lock();
	open_project(path);
	std::string out = path + ".saved";
	// Sums in milliseconds over all iterations, divided by their number at the end: four saves
	// with 120 ms of building in total report 30.
	double build = 0, flatten = 0, write = 0, freeing = 0;
	using clock = std::chrono::steady_clock;
	for (auto _ : state) {
		auto t0 = clock::now();
		// On the heap, so that the delete below can be timed as a step of its own instead of
		// happening at the end of the iteration.
		BMessage* config = new BMessage;
		{
			// The block ends the life of these two before t1, so what is left of them after the
			// move counts as building.
			BMessage instructions;
			BMessage folders;
			sList->Write(instructions, folders);
			config->vn_AddMessage("install_instructions", std::move(instructions));
			config->vn_AddMessage("custom_folder", std::move(folders));
		}
		auto t1 = clock::now();
		BMallocIO buffer;
		config->Flatten(&buffer);
		auto t2 = clock::now();
		write_bytes(out, static_cast<const char*>(buffer.Buffer()), buffer.BufferLength());
		auto t3 = clock::now();
		// Only the message is freed between t3 and t4. The flat buffer goes at the end of the
		// iteration, so the four parts add up to slightly less than the benchmark's own time.
		delete config;
		auto t4 = clock::now();
		build += std::chrono::duration<double, std::milli>(t1 - t0).count();
		flatten += std::chrono::duration<double, std::milli>(t2 - t1).count();
		write += std::chrono::duration<double, std::milli>(t3 - t2).count();
		freeing += std::chrono::duration<double, std::milli>(t4 - t3).count();
	}
	double n = double(state.iterations());
	state.counters["build"] = build / n;
	state.counters["flatten"] = flatten / n;
	state.counters["write"] = write / n;
	state.counters["free"] = freeing / n;
	sList->Clear();
	sWindow->Unlock();
}
BENCHMARK(BM_SaveBreakdown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// What a save must ask the file system for every file (its size with its
/// attributes, its times), which the floor above does not include: one look
/// at each file, the files shared among a few threads as a save does.
void
BM_MeasureFiles(benchmark::State& state)
{
	int files = int(state.range(0));
	// Called only for its side effect of putting the files on disk; the names below must follow
	// the pattern used there.
	document(files);
	std::vector<std::string> names;
	for (int i = 0; i < files; i++)
		names.push_back(sFolder + "/file " + std::to_string(i) + ".dat");
	// Filled only once names is complete. These point into its strings, and a later push_back
	// could move them and leave the pointers dangling.
	std::vector<const char*> paths;
	for (const std::string& name : names)
		paths.push_back(name.c_str());
	std::vector<LibEntryFacts> facts;
	for (auto _ : state) {
		LibMeasureEntries(paths, true, facts);
		benchmark::DoNotOptimize(facts.data());
	}
}
BENCHMARK(BM_MeasureFiles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void
BM_VerifyFiles(benchmark::State& state)
{
	const std::string& path = document(int(state.range(0)));
	sWindow->Lock();
	open_project(path);
	for (auto _ : state) {
		// document() created every file, so a failed check means the setup is broken, and the run
		// is reported as an error rather than as a time.
		if (!sList->VerifyFiles())
			state.SkipWithError("a file is missing");
	}
	sList->Clear();
	sWindow->Unlock();
}
BENCHMARK(BM_VerifyFiles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void
BM_ExpandAll(benchmark::State& state)
{
	const std::string& path = document(int(state.range(0)));
	sWindow->Lock();
	for (auto _ : state) {
		// Expanding changes the list, so every iteration needs freshly read rows; making them is
		// not timed.
		state.PauseTiming();
		sList->Clear();
		open_project(path);
		state.ResumeTiming();
		// Walks the full list, whose indexes do not shift when a file is expanded. Level 0 are the
		// files; their attribute rows lie deeper and are passed over.
		for (int32 i = 0; i < sList->FullListCountItems(); i++) {
			BListItem* item = sList->FullListItemAt(i);
			if (item->OutlineLevel() == 0)
				sList->Expand(item);
		}
		// Use the result, so that a deferred rebuild is counted here.
		benchmark::DoNotOptimize(sList->ItemFrame(sList->CountItems() - 1));
	}
	// CountItems counts only the rows that are shown, so this tells whether the expansion took
	// effect.
	state.counters["rows"] = sList->CountItems();
	sList->Clear();
	sWindow->Unlock();
}
BENCHMARK(BM_ExpandAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int
main(int argc, char** argv)
{
	// Must be set before the BApplication exists, since Qt chooses its platform when it starts.
	// With "offscreen" the benchmark needs no display.
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	// An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
	char folder[] = "/tmp/varnook-bench-installlist-XXXXXX";
	if (mkdtemp(folder) == nullptr)
		return 1;
	sFolder = folder;

	BApplication* app = new BApplication("application/x-vnd.Varnook-bench-installlist");
	sWindow = new BWindow(
	    BRect(50, 50, 629, 314), "Installation", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0);
	InstallInstallationPane* pane = new InstallInstallationPane(BRect(110, 10, 570, 255));
	sWindow->AddChild(pane);
	sList = pane->InstallList();
	sWindow->Show();
	// Lets the work caused by showing the window finish first, so that it does not fall into the
	// first measurement.
	vn_test::WaitForIdle();

	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	// Quit needs the lock and destroys the window, so there is no Unlock afterwards. The
	// application goes last, as the window depends on it.
	sWindow->Lock();
	sWindow->Quit();
	delete app;
	std::string command = "rm -rf '" + sFolder + "'";
	if (system(command.c_str()) != 0)
		fprintf(stderr, "could not remove %s\n", sFolder.c_str());
	return 0;
}
