// The install list's shape at scale: 10,000 files with six attribute rows
// each (70,000 rows), added as the install list adds them (file row, rows
// under it, collapse), then every file expanded, then repainted. A repaint
// must cost what the shown rows cost, so the 700-row and the 70,000-row
// repaints should take the same time.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <Application.h>
#include <OutlineListView.h>
#include <StringItem.h>
#include <TestHooks.h>
#include <Window.h>

namespace {

constexpr int kAttributes = 6;

/// Counts the rows drawn, to report them beside the times.
class CountingItem : public BStringItem {
public:
	using BStringItem::BStringItem;
	void
	DrawItem(BView* owner, BRect frame, bool complete) override
	{
		sDraws++;
		BStringItem::DrawItem(owner, frame, complete);
	}
	static int64 sDraws;
};
int64 CountingItem::sDraws = 0;

BWindow* sWindow = nullptr;

BOutlineListView*
make_list()
{
	BOutlineListView* list
	    = new BOutlineListView(BRect(0, 0, 399, 399), "list", B_SINGLE_SELECTION_LIST);
	sWindow->AddChild(list);
	return list;
}

void
add_files(BOutlineListView* list, int files)
{
	static const char* kLabels[kAttributes] = { "Destination", "If Destination Exists",
		"Place Link In", "If Link Exists", "Deinstallable", "Auto Launch" };
	for (int i = 0; i < files; i++) {
		std::string path = "/boot/home/project/files/file" + std::to_string(i) + ".dat";
		BListItem* file = new CountingItem(path.c_str());
		list->AddItem(file);
		for (int a = kAttributes - 1; a >= 0; a--)
			list->AddUnder(new CountingItem(kLabels[a]), file);
		list->Collapse(file);
	}
}

void
expand_all(BOutlineListView* list)
{
	for (int32 i = 0; i < list->FullListCountItems(); i++) {
		BListItem* item = list->FullListItemAt(i);
		if (item->OutlineLevel() == 0)
			list->Expand(item);
	}
	// Use the result, so that a deferred rebuild is counted here.
	benchmark::DoNotOptimize(list->ItemFrame(list->CountItems() - 1));
}

void
destroy(BOutlineListView* list)
{
	std::vector<BListItem*> items;
	for (int32 i = 0; i < list->FullListCountItems(); i++)
		items.push_back(list->FullListItemAt(i));
	list->RemoveSelf();
	delete list;
	for (BListItem* item : items)
		delete item;
}

void
BM_AddRows(benchmark::State& state)
{
	int files = (int)state.range(0) / (kAttributes + 1);
	sWindow->Lock();
	for (auto _ : state) {
		BOutlineListView* list = make_list();
		add_files(list, files);
		benchmark::DoNotOptimize(list->CountItems());
		state.PauseTiming();
		destroy(list);
		state.ResumeTiming();
	}
	sWindow->Unlock();
	state.counters["rows"] = files * (kAttributes + 1);
}
BENCHMARK(BM_AddRows)->Arg(700)->Arg(7000)->Arg(70000)->Unit(benchmark::kMillisecond);

void
BM_ExpandAll(benchmark::State& state)
{
	int files = (int)state.range(0) / (kAttributes + 1);
	sWindow->Lock();
	for (auto _ : state) {
		state.PauseTiming();
		BOutlineListView* list = make_list();
		add_files(list, files);
		state.ResumeTiming();
		expand_all(list);
		state.PauseTiming();
		if (list->CountItems() != files * (kAttributes + 1))
			state.SkipWithError("not all rows shown");
		destroy(list);
		state.ResumeTiming();
	}
	sWindow->Unlock();
}
BENCHMARK(BM_ExpandAll)->Arg(700)->Arg(7000)->Arg(70000)->Unit(benchmark::kMillisecond);

/// One repaint of the list (invalidate, then the window's update in the loop), with the
/// list scrolled to the top or to the middle.
void
BM_Repaint(benchmark::State& state)
{
	int files = (int)state.range(0) / (kAttributes + 1);
	bool middle = state.range(1) != 0;
	sWindow->Lock();
	BOutlineListView* list = make_list();
	add_files(list, files);
	expand_all(list);
	if (middle)
		list->ScrollTo(0, list->ItemFrame(list->CountItems() / 2).top);
	sWindow->Unlock();
	vn_test::WaitForIdle();
	CountingItem::sDraws = 0;
	for (auto _ : state) {
		// The update runs in the GUI loop, as a real repaint does.
		sWindow->Lock();
		list->Invalidate();
		sWindow->Unlock();
		vn_test::WaitForIdle();
	}
	sWindow->Lock();
	state.counters["rows_drawn"]
	    = benchmark::Counter((double)CountingItem::sDraws, benchmark::Counter::kAvgIterations);
	destroy(list);
	sWindow->Unlock();
}
BENCHMARK(BM_Repaint)
    ->Args({ 700, 0 })
    ->Args({ 70000, 0 })
    ->Args({ 70000, 1 })
    ->Unit(benchmark::kMicrosecond);

/// The list's own share of a repaint: Draw() of the whole view, called
/// directly (drawing goes into the window's backing store at any time).
void
BM_Draw(benchmark::State& state)
{
	int files = (int)state.range(0) / (kAttributes + 1);
	bool middle = state.range(1) != 0;
	sWindow->Lock();
	BOutlineListView* list = make_list();
	add_files(list, files);
	expand_all(list);
	if (middle)
		list->ScrollTo(0, list->ItemFrame(list->CountItems() / 2).top);
	CountingItem::sDraws = 0;
	for (auto _ : state)
		list->Draw(list->Bounds());
	state.counters["rows_drawn"]
	    = benchmark::Counter((double)CountingItem::sDraws, benchmark::Counter::kAvgIterations);
	destroy(list);
	sWindow->Unlock();
}
BENCHMARK(BM_Draw)
    ->Args({ 700, 0 })
    ->Args({ 70000, 0 })
    ->Args({ 70000, 1 })
    ->Unit(benchmark::kMicrosecond);

} // namespace

int
main(int argc, char** argv)
{
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	BApplication* app = new BApplication("application/x-vnd.Varnook-bench-outlinelist");
	sWindow = new BWindow(BRect(50, 50, 449, 449), "Outline", B_TITLED_WINDOW, 0);
	sWindow->Show();
	vn_test::WaitForIdle();

	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	if (sWindow->Lock())
		sWindow->Quit();
	vn_test::WaitForIdle(1000000);
	delete app;
	return 0;
}
