/*
 * Builds a table of folders and files in three levels and turns what the user does to it into text
 * lines for a stream and a log. The constructor adds the columns first, because the rows fill
 * their cells by column name, then the rows, then a small pulse view. Edits, keys, reorderings and
 * changes of sorting reach MessageReceived() as messages. The column layout is polled instead:
 * each pulse has the window compare it with the last layout reported. The window owns the rows and
 * deletes them in its destructor.
 */
#include "TableGalleryWindow.h"

#include <cstdarg>
#include <cstring>

#include <Bitmap.h>
#include <Message.h>
#include <StringView.h>
#include <View.h>
#include <Window.h>

#include "LibDate.h"
#include "LibLocaleDate.h"
#include "LibScrollView.h"
#include "TableBoolColumn.h"
#include "TableColumnLabelView.h"
#include "TableDateColumn.h"
#include "TableListItem.h"
#include "TableListView.h"
#include "TableNumberColumn.h"

namespace {

const float kWidth = 640;
const float kHeight = 420;

// Numbers stand at the right edge of their cell.
void
DrawAtRightEdge(BView* view, const BRect& rect, TableCell* cell)
{
	if (cell == NULL)
		return;
	// The text ends 6 pixels inside the cell whatever its width: with rect.right at 200 and a text
	// 30 wide, drawing starts at 164. The baseline lies 2 pixels above the bottom.
	float width = view->StringWidth(cell->ShownText());
	view->DrawString(cell->ShownText(), BPoint(rect.right - 6 - width, rect.bottom - 2));
}

// A table's own kinds of column: they compare and draw their values.
class CountColumn : public TableNumberColumn {
public:
	CountColumn()
	    : TableNumberColumn("count", "Items", 60, COLUMN_SORTABLE | COLUMN_READ_ONLY, 30, 8)
	{
	}
	int32
	Compare(TableListItem* a, TableListItem* b) override
	{
		TableCell* ca = a->CellAt(Index());
		TableCell* cb = b->CellAt(Index());
		int32 va = ca != NULL ? ca->FindInt32() : 0;
		int32 vb = cb != NULL ? cb->FindInt32() : 0;
		// Comparing instead of subtracting gives the sign without overflow for far apart values: 5
		// and 7 give -1. A missing cell counts as 0.
		return va < vb ? -1 : (va > vb ? 1 : 0);
	}
	void
	DrawCell(BView* view, const BRect& rect, TableListItem* row) override
	{
		DrawAtRightEdge(view, rect, row->CellAt(Index()));
	}
};

class SizeColumn : public TableNumberColumn {
public:
	SizeColumn()
	    : TableNumberColumn("size", "Size", 80, COLUMN_SORTABLE | COLUMN_READ_ONLY, 30, 12)
	{
	}
	int32
	Compare(TableListItem* a, TableListItem* b) override
	{
		TableCell* ca = a->CellAt(Index());
		TableCell* cb = b->CellAt(Index());
		// _FillRows() gives sizes to files only. Rows without a size cell count as 0 here, so they
		// are equal to one another.
		float va = ca != NULL ? ca->FindFloat() : 0;
		float vb = cb != NULL ? cb->FindFloat() : 0;
		return va < vb ? -1 : (va > vb ? 1 : 0);
	}
	void
	DrawCell(BView* view, const BRect& rect, TableListItem* row) override
	{
		DrawAtRightEdge(view, rect, row->CellAt(Index()));
	}
};

class ModifiedColumn : public TableDateColumn {
public:
	ModifiedColumn()
	    : TableDateColumn("modified", "Modified", 150,
	          COLUMN_SORTABLE | COLUMN_READ_ONLY | COLUMN_TRUNCATE_LABEL, 40, 20)
	{
	}
	// Orders the stored date numbers, not the text shown, so the locale's way of writing a date
	// has no influence. Drawing is left to the base class.
	int32
	Compare(TableListItem* a, TableListItem* b) override
	{
		TableCell* ca = a->CellAt(Index());
		TableCell* cb = b->CellAt(Index());
		int32 va = ca != NULL ? ca->FindDate() : 0;
		int32 vb = cb != NULL ? cb->FindDate() : 0;
		return va < vb ? -1 : (va > vb ? 1 : 0);
	}
};

// The one column kind here without a Compare() of its own; it also lacks COLUMN_SORTABLE.
class IconColumn : public TableColumn {
public:
	IconColumn()
	    : TableColumn("icon", "Kind", 40, COLUMN_READ_ONLY | COLUMN_FIXED_WIDTH, 40, 0)
	{
	}
	void
	DrawCell(BView* view, const BRect& rect, TableListItem* row) override
	{
		TableCell* cell = row->CellAt(Index());
		BBitmap* bitmap = cell != NULL ? cell->FindBitmap() : NULL;
		if (bitmap == NULL)
			return;
		// Centres the picture on a whole pixel: a cell Height() of 16 and a bitmap Height() of 9
		// (10 pixels, as BRect counts) give floorf(3.5) = 3 pixels of space above.
		float y = rect.top + floorf((rect.Height() - bitmap->Bounds().Height()) / 2);
		view->SetDrawingMode(B_OP_ALPHA);
		view->DrawBitmap(bitmap, BPoint(rect.left + 6, y));
		// The view is shared by all cells, so alpha drawing must not leak into the next one.
		view->SetDrawingMode(B_OP_COPY);
	}
};

class SharedColumn : public TableBoolColumn {
public:
	SharedColumn()
	    : TableBoolColumn("shared", "Shared", 56, COLUMN_SORTABLE | COLUMN_READ_ONLY, 30, 0)
	{
	}
	int32
	Compare(TableListItem* a, TableListItem* b) override
	{
		TableCell* ca = a->CellAt(Index());
		TableCell* cb = b->CellAt(Index());
		int va = ca != NULL && ca->FindBool() ? 1 : 0;
		int vb = cb != NULL && cb->FindBool() ? 1 : 0;
		return va < vb ? -1 : (va > vb ? 1 : 0);
	}
	void
	DrawCell(BView* view, const BRect& rect, TableListItem* row) override
	{
		TableCell* cell = row->CellAt(Index());
		float size = 10;
		float x = rect.left + 6;
		float y = rect.top + floorf((rect.Height() - size) / 2);
		BRect box(x, y, x + size, y + size);
		// The colour is kept and put back at the end, since later cells are drawn with the same
		// view.
		rgb_color text = view->HighColor();
		view->SetHighColor(255, 255, 255);
		view->FillRect(box.InsetByCopy(1, 1));
		view->SetHighColor(96, 96, 96);
		view->StrokeRect(box);
		if (cell != NULL && cell->FindBool()) {
			view->SetHighColor(0, 0, 0);
			view->StrokeLine(BPoint(x + 2, y + 5), BPoint(x + 4, y + 7));
			view->StrokeLine(BPoint(x + 4, y + 7), BPoint(x + 8, y + 3));
			// The tick is drawn a second time one pixel lower, which makes it two pixels thick. A
			// missing cell gets the same empty box as a false one.
			view->StrokeLine(BPoint(x + 2, y + 6), BPoint(x + 4, y + 8));
			view->StrokeLine(BPoint(x + 4, y + 8), BPoint(x + 8, y + 4));
		}
		view->SetHighColor(text);
	}
};

// Tells the window whenever the sort keys change.
class GalleryTable : public TableListView {
public:
	using TableListView::TableListView;
	void
	SortingChanged() override
	{
		// There is no window to tell until the table is attached. Posting, rather than calling,
		// lets the table finish its change before the window reads the sort keys.
		if (Window() != NULL)
			Window()->PostMessage(kSortingChanged);
	}
	static constexpr uint32 kSortingChanged = 'gtsc';
};

// Has the window report the columns whenever they changed (a pulse looks).
class ColumnsReporter : public BView {
public:
	// The view draws nothing and exists for its pulse. It is a child of the window it points to,
	// so the pointer stays valid as long as the view.
	explicit ColumnsReporter(TableGalleryWindow* window)
	    : BView(BRect(0, 0, 0, 0), "columns_reporter", B_FOLLOW_NONE, B_PULSE_NEEDED)
	    , fWindow(window)
	{
	}
	void
	Pulse() override
	{
		fWindow->PostMessage(TableGalleryWindow::kReportColumns);
	}

private:
	TableGalleryWindow* fWindow;
};

// The hierarchical table sorts siblings with the column's own comparison.
int
CompareByColumn(const TableListItem* a, const TableListItem* b, int32 index)
{
	// Gets from the row to its table and on to the column, which picks the right Compare() for the
	// type of value. Without a table or column the rows count as equal.
	TableListView* table = a->Table();
	TableColumn* column = table != NULL ? table->ColumnAt(index) : NULL;
	if (column == NULL)
		return 0;
	return column->Compare(const_cast<TableListItem*>(a), const_cast<TableListItem*>(b));
}

// A 10 x 10 square in one colour, with a darker edge.
void
SetIcon(TableListItem* row, int32 index, rgb_color colour)
{
	uint8 pixels[10 * 10 * 4];
	for (int y = 0; y < 10; y++) {
		for (int x = 0; x < 10; x++) {
			bool edge = x == 0 || y == 0 || x == 9 || y == 9;
			// Four bytes per pixel, row by row: x = 3, y = 2 starts at (20 + 3) * 4 = 92. B_RGBA32
			// stores blue first, then green, red and alpha, so the edge of the colour (232, 196,
			// 80) becomes 40, 98, 116, 255.
			uint8* p = pixels + (y * 10 + x) * 4;
			p[0] = uint8(edge ? colour.blue / 2 : colour.blue);
			p[1] = uint8(edge ? colour.green / 2 : colour.green);
			p[2] = uint8(edge ? colour.red / 2 : colour.red);
			p[3] = 255;
		}
	}
	TableCell* cell = row->CellFor(index);
	cell->SetBitmap(pixels, 10, 10, B_RGBA32);
}

// The three name lists have exactly kTopRows, kMiddleRows and kLeafRows entries. _FillRows()
// indexes them by those constants, so raising a constant needs more names here.
const char* kTopNames[] = { "Applications", "Documentation", "Fonts", "Libraries",
	"Preferences", "Sounds", "Templates", "Utilities" };
const char* kMiddleNames[] = { "Common", "Extras", "Legacy material kept for old installers",
	"Samples", "Tools" };
const char* kLeafNames[] = { "readme.txt", "Installer Image.png", "license agreement.rtf",
	"setup.cfg", "Welcome Sound.wav", "changes.log", "a file with a rather long name.dat" };

} // namespace

TableGalleryWindow::TableGalleryWindow(FILE* output)
    : LibWindow(BRect(140, 140, 140 + kWidth - 1, 140 + kHeight - 1), kTitle,
          B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_ZOOMABLE)
    , fOutput(output)
    , fTable(NULL)
    , fContainer(NULL)
    , fStatus(NULL)
{
	BView* background = new BView(Bounds(), "table_background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);
	_BuildTable(background);
	_FillRows();
	_ShowStatus();
	// Taken before the first pulse, so the initial layout is not reported as a change.
	fLastColumns = _Columns();
	background->AddChild(new ColumnsReporter(this));
	// In microseconds: the columns are looked at five times a second.
	SetPulseRate(200000);
}

TableGalleryWindow::~TableGalleryWindow()
{
	// The table does not own its rows.
	if (fTable != NULL) {
		std::vector<TableListItem*> rows;
		// Walks the full list, because rows under closed folders are not in the shown one. The
		// pointers are collected before MakeEmpty() drops them, and deleted after it, so the table
		// never holds a deleted row.
		for (int32 i = 0; i < fTable->FullListCountItems(); i++)
			rows.push_back(fTable->FullListItemAt(i));
		fTable->MakeEmpty();
		for (TableListItem* row : rows)
			delete row;
	}
}

void
TableGalleryWindow::_BuildTable(BView* background)
{
	BRect frame = background->Bounds();
	frame.InsetBy(10, 10);
	frame.bottom -= 22;
	// The frame is the container's: the table sits inside its border and bars.
	frame.right -= B_V_SCROLL_BAR_WIDTH + 2;
	frame.bottom -= B_H_SCROLL_BAR_HEIGHT + 2;
	// The constructor hands back the surrounding scroll view through fContainer. That view, not
	// the table, is added to the background further down.
	fTable = new GalleryTable(frame, &fContainer, kTableName, B_FOLLOW_ALL_SIDES,
	    B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE, B_SINGLE_SELECTION_LIST, true, true, true,
	    false, B_FANCY_BORDER, 0, 0, true, 0);
	fTable->SetNotify(true);
	fTable->AllowDeleteKey(true);
	fTable->SetDraggingFlag(TableListView::kDragReorders);
	fTable->SetSortFunction(CompareByColumn);
	fTable->SetSelectColor(GColor(make_color(190, 208, 232)));
	fTable->SetHorzGridColor(GColor(make_color(228, 228, 228)));

	fTable->AddColumn(new TableColumn("latch", "", 15, COLUMN_EXPANDER | COLUMN_PIN_LEFT, 15, 0));
	TableColumn* name = new TableColumn("name", "Name", 200,
	    COLUMN_SORTABLE | COLUMN_FOLLOWS_EXPANDER | COLUMN_ALWAYS_SHOWN | COLUMN_PIN_LEFT, 60, 64);
	fTable->AddColumn(name);
	fTable->AddColumn(new IconColumn);
	fTable->AddColumn(new CountColumn);
	fTable->AddColumn(new SizeColumn);
	fTable->AddColumn(new ModifiedColumn);
	fTable->AddColumn(new SharedColumn);
	background->AddChild(fContainer);

	// The strip below the table: with bounds 0 to 419 it runs from 397 to 413, while the
	// container's area above ends at 387.
	BRect status = background->Bounds();
	status.InsetBy(10, 0);
	status.top = status.bottom - 22;
	status.bottom -= 6;
	fStatus = new BStringView(status, "table_status", "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
	background->AddChild(fStatus);
}

void
TableGalleryWindow::_FillRows()
{
	LibLocaleDate locale;
	LibDate base(15, 3, 2001);
	// Uids count on through all levels: the first folder is 1, its first subfolder 2, the files in
	// that 3 to 9, the next subfolder 10. In all there are 8 + 40 + 280 = 328 rows.
	int32 uid = 1;
	rgb_color colours[] = { make_color(232, 196, 80), make_color(96, 160, 224),
		make_color(120, 192, 120), make_color(216, 112, 112) };
	for (int32 t = 0; t < kTopRows; t++) {
		TableListItem* top = new TableListItem(uid++, fTable, 0, t < 2, true, 17);
		fTable->AddItem(top);
		top->SetString("name", kTopNames[t]);
		SetIcon(top, fTable->IndexOfColumn("icon"), colours[0]);
		top->SetInt32("count", kMiddleRows);
		top->SetDate("modified", base + t * 31, locale);
		top->SetBool("shared", t % 2 == 0);
		for (int32 m = 0; m < kMiddleRows; m++) {
			TableListItem* middle = new TableListItem(uid++, fTable, 1, t == 0 && m < 2, true, 17);
			fTable->AddUnder(middle, top);
			middle->SetString("name", kMiddleNames[m]);
			SetIcon(middle, fTable->IndexOfColumn("icon"), colours[1]);
			middle->SetInt32("count", kLeafRows);
			middle->SetDate("modified", base + t * 31 + m * 3, locale);
			middle->SetBool("shared", (t + m) % 3 == 0);
			for (int32 l = 0; l < kLeafRows; l++) {
				TableListItem* leaf = new TableListItem(uid++, fTable, 2, false, false, 17);
				fTable->AddUnder(leaf, middle);
				// Rotates the list by folder, so neighbouring folders start with different names
				// while no name occurs twice in one folder. For t = 1, m = 2, l = 5 the index is 8
				// % 7 = 1.
				leaf->SetString("name", kLeafNames[(l + m + t) % kLeafRows]);
				SetIcon(leaf, fTable->IndexOfColumn("icon"), colours[2 + (l % 2)]);
				leaf->SetInt32("count", 1);
				// Scatters the sizes but gives the same ones on every run: t = 1, m = 2, l = 3
				// gives 80 * 13.5 + 3 = 1083.
				float size = float(((t * 37 + m * 11 + l * 7) % 97) * 13.5f + l);
				leaf->CellFor(fTable->IndexOfColumn("size"))->SetFloat(size, "%.1f KB");
				// The size is set on the cell directly, not through a setter of the row, so the
				// row is told the column width in a step of its own.
				leaf->UpdateColumnWidth(fTable->IndexOfColumn("size"), 80);
				leaf->SetDate("modified", base + t * 31 + m * 3 + l, locale);
				leaf->SetBool("shared", (t + m + l) % 2 == 0);
			}
		}
	}
}

void
TableGalleryWindow::_ShowStatus()
{
	if (fStatus == NULL)
		return;
	char text[160];
	// The first number counts rows under closed folders too, the second does not.
	snprintf(text, sizeof(text), "%d rows, %d shown; sorted by %s", int(fTable->FullListCountItems()),
	    int(fTable->CountItems()), fLastSort.empty() ? "nothing" : fLastSort.c_str());
	fStatus->SetText(text);
}

void
TableGalleryWindow::_Report(const char* format, ...)
{
	char line[512];
	va_list args;
	va_start(args, format);
	// Cuts a line at 511 characters, for the log and the stream alike.
	vsnprintf(line, sizeof(line), format, args);
	va_end(args);
	fLog.push_back(line);
	if (fOutput != NULL) {
		fprintf(fOutput, "%s\n", line);
		fflush(fOutput);
	}
}

void
TableGalleryWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case TableListView::kInCellEdit: {
			TableListItem* row = fTable->ItemAtUid(message->GetInt32("uid", -1));
			// Message names the cell but the text comes from the table, so the report shows what
			// was stored. An unknown row or column gives an empty text.
			TableCell* cell = row != NULL ? row->FindCell(message->GetString("column", "")) : NULL;
			_Report("table edit uid=%d column=%s text=%s", int(message->GetInt32("uid", -1)),
			    message->GetString("column", ""), cell != NULL ? cell->FindString() : "");
			break;
		}
		case TableListView::kInsertKey: {
			// Insert adds a file under the selected folder (or at the top level).
			TableListItem* selected = fTable->TableItemAt(fTable->CurrentSelection(0));
			int32 uid = 1;
			// One above the highest uid in use, hidden rows included: with uids 1 to 328 the new
			// row gets 329.
			for (int32 i = 0; i < fTable->FullListCountItems(); i++)
				uid = std::max(uid, fTable->FullListItemAt(i)->UniqueId() + 1);
			TableListItem* row = new TableListItem(uid, fTable, 0, false, false, 17);
			if (selected != NULL && selected->IsSuperItem()) {
				// Opened first, so that the new row can be seen.
				fTable->Expand(selected);
				fTable->AddUnder(row, selected);
			} else
				fTable->AddItem(row);
			row->SetString("name", "New file");
			row->SetInt32("count", 1);
			_Report("table insert uid=%d", int(uid));
			_ShowStatus();
			break;
		}
		case TableListView::kRemovedByKey:
			_Report("table remove uid=%d", int(message->GetInt32("uid", -1)));
			_ShowStatus();
			break;
		case GalleryTable::kSortingChanged: {
			std::string keys;
			int32 columns[16];
			TableSortMode modes[16];
			// The arrays hold 16 keys. A table with more columns is not asked at all and counts as
			// unsorted.
			int32 count = fTable->CountColumns() <= 16 ? fTable->Sorting(columns, modes) : 0;
			for (int32 i = 0; i < count; i++) {
				if (!keys.empty())
					keys += ", ";
				keys += fTable->ColumnAt(columns[i])->Name();
				keys += modes[i] == SORT_DESCENDING ? " descending" : " ascending";
			}
			// Several messages can arrive for one state; only a different key list such as "name
			// ascending, size descending" makes a line.
			if (keys != fLastSort) {
				fLastSort = keys;
				_Report("table sort %s", keys.empty() ? "none" : keys.c_str());
			}
			_ShowStatus();
			break;
		}
		case kReportColumns:
			_ReportColumns();
			break;
		case TableListView::kReordered:
			_Report("table reorder");
			break;
		default:
			LibWindow::MessageReceived(message);
			return;
	}
}

void
TableGalleryWindow::_ReportColumns()
{
	std::string columns = _Columns();
	// While a column is being dragged wider this gives at most one line per pulse, not one per
	// mouse move.
	if (columns != fLastColumns) {
		fLastColumns = columns;
		_Report("table columns %s", columns.c_str());
	}
}

std::string
TableGalleryWindow::_Columns() const
{
	std::string columns;
	// Follows the order on screen, as in "latch:15,name:200,icon:40". A hidden column keeps its
	// place but shows no width, and fractions of a pixel are dropped.
	for (TableColumn* column : fTable->DisplayColumns()) {
		if (!columns.empty())
			columns += ",";
		columns += column->Name();
		if (!column->IsShown())
			columns += "(hidden)";
		else
			columns += ":" + std::to_string(int(column->Width()));
	}
	return columns;
}

// The columns go first, to catch a change made since the last pulse. Then come the names of up to
// four shown rows, in their present order.
bool
TableGalleryWindow::QuitRequested()
{
	// What the columns and rows look like at the end, so that a check from
	// outside can see what the mouse did.
	_ReportColumns();
	std::string rows;
	for (int32 i = 0; i < fTable->CountItems() && i < 4; i++) {
		TableCell* cell = fTable->TableItemAt(i)->FindCell("name");
		if (!rows.empty())
			rows += ",";
		rows += cell != NULL ? cell->FindString() : "";
	}
	_Report("table rows %s shown=%d", rows.c_str(), int(fTable->CountItems()));
	return true;
}
