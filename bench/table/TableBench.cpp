// The table list at scale: rows of six text columns, at 1,000, 10,000 and
// 100,000 rows: adding the rows, sorting on one key and on two (and an
// outline of them with a sort function), one repaint, scrolling one page
// and moving one column. Sorting must grow as
// n log n; a repaint, a page scroll and a column move must cost the rows
// shown only (rows_drawn reports them).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <Application.h>
#include <TestHooks.h>
#include <Window.h>

#include "LibScrollView.h"
#include "TableColumn.h"
#include "TableListItem.h"
#include "TableListView.h"

namespace {

constexpr int kColumns = 6;
const char* kNames[kColumns] = { "c0", "c1", "c2", "c3", "c4", "c5" };

/// Counts the rows drawn, to report them beside the times.
class CountingRow : public TableListItem {
public:
	using TableListItem::TableListItem;
	void
	DrawItem(BView* owner, BRect frame, bool complete) override
	{
		sDraws++;
		TableListItem::DrawItem(owner, frame, complete);
	}
	static int64 sDraws;
};
int64 CountingRow::sDraws = 0;

BWindow* sWindow = nullptr;

struct Table {
	TableListView* view;
	LibScrollView* container;
	std::vector<TableListItem*> rows;
};

Table
make_table()
{
	Table t;
	t.view = new TableListView(BRect(0, 0, 600, 440), &t.container, "table", B_FOLLOW_ALL_SIDES,
	    B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE, B_SINGLE_SELECTION_LIST, false, true, true,
	    false, B_FANCY_BORDER, 0, 0, true, 0);
	for (int c = 0; c < kColumns; c++)
		t.view->AddColumn(new TableColumn(kNames[c], kNames[c], 100, COLUMN_SORTABLE, 20, 32));
	sWindow->AddChild(t.container);
	return t;
}

// Cell texts: c0 unique, c1 one of ten values, c5 a scrambled order.
void
add_rows(Table& t, int n)
{
	char text[64];
	for (int i = 0; i < n; i++) {
		CountingRow* row = new CountingRow(i + 1, t.view, 0, false, false, 0);
		t.view->AddItem(row);
		snprintf(text, sizeof(text), "row %08d", i);
		row->SetString("c0", text);
		snprintf(text, sizeof(text), "group %d", i % 10);
		row->SetString("c1", text);
		snprintf(text, sizeof(text), "/boot/home/files/file%d.dat", i);
		row->SetString("c2", text);
		snprintf(text, sizeof(text), "%d bytes", (i * 7919) % 100003);
		row->SetString("c3", text);
		row->SetString("c4", "Common Bin");
		snprintf(text, sizeof(text), "%010u", unsigned(i) * 2654435761u);
		row->SetString("c5", text);
		t.rows.push_back(row);
	}
}

void
destroy(Table& t)
{
	t.view->MakeEmpty();
	t.container->RemoveSelf();
	delete t.container;
	for (TableListItem* row : t.rows)
		delete row;
	t.rows.clear();
}

void
BM_AddRows(benchmark::State& state)
{
	int n = int(state.range(0));
	sWindow->Lock();
	for (auto _ : state) {
		state.PauseTiming();
		Table t = make_table();
		state.ResumeTiming();
		add_rows(t, n);
		benchmark::DoNotOptimize(t.view->CountItems());
		state.PauseTiming();
		destroy(t);
		state.ResumeTiming();
	}
	sWindow->Unlock();
	state.SetComplexityN(n);
}
BENCHMARK(BM_AddRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// Sorting scrambled rows on one key (c0) or two (c1, then c0).
void
BM_Sort(benchmark::State& state)
{
	int n = int(state.range(0));
	bool twoKeys = state.range(1) != 0;
	sWindow->Lock();
	Table t = make_table();
	add_rows(t, n);
	for (auto _ : state) {
		state.PauseTiming();
		t.view->SetSortKey(5);
		state.ResumeTiming();
		if (twoKeys) {
			int32 keys[] = { 1, 0 };
			TableSortMode modes[] = { SORT_ASCENDING, SORT_DESCENDING };
			t.view->SetSorting(2, keys, modes);
		} else
			t.view->SetSortKey(0);
	}
	destroy(t);
	sWindow->Unlock();
	state.SetComplexityN(n);
}
BENCHMARK(BM_Sort)
    ->ArgsProduct({ { 1000, 10000, 100000 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

/// An outline of the same rows, ten to a folder, sorted with a sort
/// function: siblings sort among themselves (n log n, not pairwise).
void
BM_SortOutline(benchmark::State& state)
{
	int n = int(state.range(0));
	sWindow->Lock();
	Table t;
	t.view = new TableListView(BRect(0, 0, 600, 440), &t.container, "outline", B_FOLLOW_ALL_SIDES,
	    B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE, B_SINGLE_SELECTION_LIST, true, true, true,
	    false, B_FANCY_BORDER, 0, 0, true, 0);
	t.view->AddColumn(new TableColumn("latch", "", 15, COLUMN_EXPANDER, 15, 0));
	for (int c = 0; c < kColumns; c++)
		t.view->AddColumn(new TableColumn(kNames[c], kNames[c], 100, COLUMN_SORTABLE, 20, 32));
	sWindow->AddChild(t.container);
	t.view->SetSortFunction([](const TableListItem* a, const TableListItem* b, int32 index) {
		TableCell* ca = a->CellAt(index);
		TableCell* cb = b->CellAt(index);
		return strcmp(ca != nullptr ? ca->FindString() : "", cb != nullptr ? cb->FindString() : "");
	});
	char text[64];
	TableListItem* folder = nullptr;
	for (int i = 0; i < n; i++) {
		bool isFolder = i % 10 == 0;
		TableListItem* row = new CountingRow(i + 1, t.view, isFolder ? 0 : 1, true, isFolder, 0);
		if (isFolder) {
			t.view->AddItem(row);
			folder = row;
		} else
			t.view->AddUnder(row, folder);
		snprintf(text, sizeof(text), "%010u", unsigned(i) * 2654435761u);
		row->SetString("c0", text);
		snprintf(text, sizeof(text), "row %08d", n - i);
		row->SetString("c5", text);
		t.rows.push_back(row);
	}
	for (auto _ : state) {
		state.PauseTiming();
		t.view->SetSortKey(t.view->IndexOfColumn("c5"));
		state.ResumeTiming();
		t.view->SetSortKey(t.view->IndexOfColumn("c0"));
	}
	destroy(t);
	sWindow->Unlock();
}
BENCHMARK(BM_SortOutline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// kind 0: one repaint; 1: scrolling one page down (or back up) and its
/// repaint; 2: moving the first column to the end and its repaint.
void
BM_Shown(benchmark::State& state)
{
	int n = int(state.range(0));
	int kind = int(state.range(1));
	sWindow->Lock();
	Table t = make_table();
	add_rows(t, n);
	// From the middle of the rows, so that nothing is cheap for being first.
	t.view->ScrollTo(BPoint(0, t.view->ItemFrame(n / 2).top));
	sWindow->Unlock();
	vn_test::WaitForIdle();
	CountingRow::sDraws = 0;
	bool down = true;
	for (auto _ : state) {
		sWindow->Lock();
		if (kind == 0)
			t.view->Invalidate();
		else if (kind == 1) {
			float page = t.view->Bounds().Height();
			t.view->ScrollBy(0, down ? page : -page);
			down = !down;
		} else {
			int32* order = t.view->DisplayOrder();
			std::vector<int32> moved(order + 1, order + kColumns);
			moved.push_back(order[0]);
			delete[] order;
			t.view->SetDisplayOrder(moved.data());
		}
		sWindow->Unlock();
		// The update runs in the GUI loop, as a real repaint does.
		vn_test::WaitForIdle();
	}
	sWindow->Lock();
	state.counters["rows_drawn"]
	    = benchmark::Counter(double(CountingRow::sDraws), benchmark::Counter::kAvgIterations);
	destroy(t);
	sWindow->Unlock();
}
BENCHMARK(BM_Shown)
    ->ArgsProduct({ { 1000, 10000, 100000 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMicrosecond);

} // namespace

int
main(int argc, char** argv)
{
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	BApplication* app = new BApplication("application/x-vnd.Varnook-bench-table");
	sWindow = new BWindow(BRect(50, 50, 669, 509), "Table", B_TITLED_WINDOW, 0);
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
