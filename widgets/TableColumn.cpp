/*
 * Implements a table column that finds its cell in any row by fIndex and draws, compares and edits
 * it. Changes of width or visibility go to the parent table first, which lays out its columns
 * anew, and then the header and the table are invalidated from the column's start rightwards. A
 * column without a table just keeps the new settings. Shortened header labels live in a separate
 * buffer, rebuilt when the label or width changes, so the full label is never lost.
 */
#include "TableColumn.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <Bitmap.h>
#include <Font.h>
#include <View.h>
#include <Window.h>

#include "GColor.h"
#include "TableColumnLabelView.h"
#include "TableColumnLayout.h"
#include "TableEditEntry.h"
#include "TableListItem.h"
#include "TableListView.h"

void
GetTruncatedString(const char* src, char* dst, const float& maxWidth)
{
	if (dst == NULL)
		return;
	if (src == NULL) {
		dst[0] = '\0';
		return;
	}
	// The first try puts three dots from the last character on, so dst needs 3 bytes more than the
	// length of src, terminator included.
	strcpy(dst, src);
	int32 i = int32(strlen(dst)) - 1;
	// "Name" is tried as "Nam...", "Na...", "N...", "N..", "N." and "N". The loop ends there, so
	// the result can still be wider than maxWidth.
	while (i >= -2 && be_plain_font->StringWidth(dst) > maxWidth) {
		// The dots never follow a space.
		while (i > 0 && dst[i - 1] == ' ')
			i--;
		// Dots go at i, i + 1 and i + 2; the first character stays unless it is a space.
		for (int32 k = i; k <= i + 2; k++) {
			if (k < 0 || (k == 0 && dst[0] != ' '))
				continue;
			dst[k] = '.';
		}
		dst[i + 3] = '\0';
		i--;
	}
}

TableColumn::TableColumn(const char* name, const char* label, const float& width,
    const uint32& flags, const float& minWidth, const int32& maxChars)
    : fName(name)
    , fLabel(label)
    , fHeaderBitmap(NULL)
    , fFormat("%s")
    , fEditView(NULL)
    , fIndex(-1)
    , fParent(NULL)
    , fTruncatedLabel(NULL)
    , fFocus(false)
    , fLastHeaderRect(0, 0, -1, -1)
    , fWidth(width)
    , fMinWidth(minWidth)
    , fBegin(0)
    , fEnd(0)
    , fFlags(flags)
    , fPushedByExpander(false)
    , fSortMode(SORT_NONE)
    , fMaxChars(maxChars)
    , fCase(CASE_AS_TYPED)
{
	// The mask 0xAA keeps link-next, hidden, pin-left and not-movable; 0x1144 sets read-only,
	// expander, join-next and fixed-width. Flags 0x121 thus become 0x1164: hidden stays and
	// sortable is dropped.
	if ((fFlags & COLUMN_EXPANDER) != 0) {
		// The latch column keeps only its placement flags, is never edited
		// or resized, and reads as one button with the next column.
		fFlags = (fFlags & 0xAA) | 0x1144;
		fWidth = fMinWidth = 15;
	}
	// The minimum is settled first because the width is then raised to it: a width of 2 with a
	// minimum of 0 ends as 4 and 4.
	if (fMinWidth < 4)
		fMinWidth = 4;
	if (fWidth < fMinWidth)
		fWidth = fMinWidth;
	if ((fFlags & COLUMN_TRUNCATE_LABEL) != 0) {
		fLastHeaderRect = BRect(-1, -1, -1, -1);
		fTruncatedLabel = new char[fLabel.Length() + 4];
		GetTruncatedString(static_cast<const char*>(fLabel), fTruncatedLabel, fWidth - 15);
	}
}

TableColumn::~TableColumn()
{
	if (fParent != NULL)
		fParent->RemoveColumn(this);
	// The editor belongs to the view tree while it is shown.
	if (fEditView != NULL && fEditView->Parent() == NULL && fEditView->Window() == NULL)
		delete fEditView;
	delete fHeaderBitmap;
	delete[] fTruncatedLabel;
}

void
TableColumn::Archive(TableColumnLayout& layout)
{
	layout.SetName(static_cast<const char*>(fName));
	layout.SetLabel(static_cast<const char*>(fLabel));
	layout.SetFormat(static_cast<const char*>(fFormat));
	layout.SetFocus(fFocus);
	layout.SetWidth(fWidth);
	layout.SetSort(int32(fSortMode));
	layout.SetShown(IsShown());
	layout.SetFlags(int32(fFlags));
}

void
TableColumn::Restore(TableColumnLayout& layout)
{
	// A layout without a label (as read from a message) keeps the column's.
	if (layout.Label()[0] != '\0')
		SetLabel(layout.Label());
	// Besides the label, only format, width and focus are taken from the layout; sort mode,
	// visibility and flags stay as they are.
	fFormat = layout.Format();
	// Goes through SetWidth so that the minimum width holds and the table hears of the change.
	SetWidth(layout.Width());
	fFocus = layout.Focus();
}

void
TableColumn::DrawCell(BView* view, const BRect& rect, TableListItem* row)
{
	TableCell* cell = row != NULL ? row->CellAt(fIndex) : NULL;
	if (cell == NULL)
		return;
	// The text's line is centred in the row, so a taller row keeps it
	// clear of the lines above and below.
	font_height height;
	view->GetFontHeight(&height);
	// BRect::Height is one less than the number of pixel rows, hence the + 1 below. For a
	// rectangle of height 19, ascent 9.3 and descent 2.5, the line is 10 + 3 = 13, the gap above
	// it is floor(3.5) = 3, and the baseline lies 13 below the top.
	float line = ceilf(height.ascent) + ceilf(height.descent);
	float baseline = rect.top + floorf((rect.Height() + 1 - line) / 2) + ceilf(height.ascent);
	view->DrawString(cell->ShownText(), BPoint(rect.left + 6, baseline));
}

int32
TableColumn::Type() const
{
	return 0;
}

void
TableColumn::SetWidth(const float& width)
{
	float w = width < fMinWidth ? fMinWidth : width;
	// An unchanged width ends here, with no layout, redraw or notice to the table.
	if (w == fWidth)
		return;
	// Kept because the new layout may move fBegin.
	float oldBegin = fBegin;
	fWidth = w;
	if (fParent != NULL && IsShown()) {
		BRect header(-1, -1, -1, -1);
		if ((fFlags & COLUMN_TRUNCATE_LABEL) != 0)
			header = TruncateText(fWidth);
		// Everything right of the column's start moves; the table redraws
		// that part of the header and of the rows.
		fParent->ColumnsChanged();
		if (TableColumnLabelView* view = GetHeaderView()) {
			BRect b = view->Bounds();
			b.left = oldBegin;
			view->Invalidate(b);
		}
		BRect b = fParent->Bounds();
		b.left = oldBegin;
		fParent->Invalidate(b);
	}
	// Hidden columns report their width too, and the value sent is the one already raised to the
	// minimum.
	if (fParent != NULL)
		fParent->ColumnWidthChanged(fIndex, fWidth);
}

int32
TableColumn::Compare(TableListItem* a, TableListItem* b)
{
	TableCell* ca = a != NULL ? a->CellAt(fIndex) : NULL;
	TableCell* cb = b != NULL ? b->CellAt(fIndex) : NULL;
	// Compares bytes, so "10" sorts before "9" and "B" before "a". A missing cell or one that
	// holds no string counts as "".
	int r = strcmp(ca != NULL ? ca->FindString() : "", cb != NULL ? cb->FindString() : "");
	return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

LibEditEntry*
TableColumn::SetEditView(const BRect& rect, BView* view, const GColor&, bool& existed)
{
	// rect and the font of view are used only when the editor is made. An existing editor is
	// handed back with its old frame, and existed tells the caller so.
	if (fEditView == NULL) {
		TableEditEntry* entry
		    = new TableEditEntry(rect, static_cast<const char*>(fLabel), B_FOLLOW_LEFT | B_FOLLOW_TOP, 2);
		if (view != NULL) {
			BFont font;
			view->GetFont(&font);
			entry->SetFontSize(font.Size());
		}
		entry->SetMaxChars(fMaxChars, 'W');
		entry->SetTabToParent(true);
		entry->SetCase(fCase);
		fEditView = entry;
		existed = false;
	} else
		existed = true;
	fEditView->SetText("");
	return fEditView;
}

void
TableColumn::SetEditValue(TableListItem* row, const bool& selectAll)
{
	if (fEditView == NULL)
		return;
	TableCell* cell = row != NULL ? row->CellAt(fIndex) : NULL;
	// Takes the stored string, not the formatted or shortened text, so that GetEditValue does not
	// write dots or format text back into the cell.
	fEditView->SetText(cell != NULL ? cell->FindString() : "");
	if (selectAll)
		fEditView->SelectAll();
}

bool
TableColumn::GetEditValue(TableListItem* row)
{
	if (fEditView == NULL || row == NULL)
		return false;
	// The qualified name picks the cell setter of TableCells, whatever the row class declares
	// under that name. A cell of another type becomes a string cell.
	row->TableCells::SetString(fIndex, fEditView->Text());
	return true;
}

void
TableColumn::EditViewMouseDown()
{
}

const char*
TableColumn::HeaderText() const
{
	if ((fFlags & COLUMN_TRUNCATE_LABEL) != 0 && fTruncatedLabel != NULL)
		return fTruncatedLabel;
	return static_cast<const char*>(fLabel);
}

void
TableColumn::DrawColumnHeader(BView* view, BRect rect, bool showSortIndicator, float baseline)
{
	// Paired with PopState below, so the colours and drawing mode set here do not leak into the
	// caller's later drawing.
	view->PushState();
	view->SetHighColor(fFocus ? keyboard_navigation_color() : black_color);
	view->SetDrawingMode(B_OP_OVER);
	if (fHeaderBitmap != NULL) {
		BRect b = fHeaderBitmap->Bounds();
		float y = floorf((view->Bounds().Height() - b.Height()) / 2);
		view->DrawBitmap(fHeaderBitmap, BPoint(rect.left + 1, y));
	} else
		view->DrawString(HeaderText(), BPoint(rect.left + 6, rect.top + baseline));
	// The indicator is three upright lines with a common bottom, growing to the right for
	// ascending order and shrinking for any other mode. In a header from 0 to 100 across and 0 to
	// 20 down they stand at x = 97, 94 and 91, end at 18 and, when ascending, start at 2, 4 and 6.
	if (showSortIndicator) {
		view->SetHighColor(black_color);
		float bottom = rect.bottom - 2;
		float tops[3];
		if (fSortMode == SORT_ASCENDING) {
			tops[0] = 2;
			tops[1] = 4;
			tops[2] = 6;
		} else {
			tops[0] = 6;
			tops[1] = 4;
			tops[2] = 2;
		}
		// tops[0] belongs to the rightmost line.
		float xs[3] = {rect.right - 3, rect.right - 6, rect.right - 9};
		for (int k = 0; k < 3; k++)
			view->StrokeLine(BPoint(xs[k], rect.top + tops[k]), BPoint(xs[k], bottom));
	}
	view->PopState();
	// TruncateText uses this to tell which part of the header shows the label.
	fLastHeaderRect = rect;
}

void
TableColumn::PrintToStream()
{
	fprintf(stderr, "TableColumn: name %s, label %s\n", static_cast<const char*>(fName), static_cast<const char*>(fLabel));
}

// Only stores the pointer; index and extent arrive through their own setters.
void
TableColumn::SetParent(TableListView* table)
{
	fParent = table;
}

void
TableColumn::SetFormat(const char* format)
{
	fFormat = format != NULL ? format : "%s";
}

void
TableColumn::SetCase(const FormattedCase& formattedCase)
{
	fCase = formattedCase;
	// An editor already made must follow too, since SetEditView applies the case only on creation.
	if (fEditView != NULL)
		fEditView->SetCase(fCase);
}

void
TableColumn::SetFocus(const bool& focus)
{
	fFocus = focus;
}

void
TableColumn::SetLabel(const char* label)
{
	fLabel = label != NULL ? label : "";
	if ((fFlags & COLUMN_TRUNCATE_LABEL) != 0) {
		// The buffer is sized for the label, so a new label needs a new one. Nothing is redrawn
		// here.
		delete[] fTruncatedLabel;
		fTruncatedLabel = new char[fLabel.Length() + 4];
		GetTruncatedString(static_cast<const char*>(fLabel), fTruncatedLabel, fWidth - 18);
	}
}

void
TableColumn::SetShown(const bool& shown)
{
	bool was = IsShown();
	if (shown)
		fFlags &= ~uint32(COLUMN_HIDDEN);
	else
		fFlags |= COLUMN_HIDDEN;
	// The flag is stored even without a table; only a real change goes on to the layout.
	if (was == shown || fParent == NULL)
		return;
	float oldBegin = fBegin;
	fParent->ColumnsChanged();
	// A shown column pushes others from its new start, known only after the layout; a hidden one
	// leaves a gap at its old start.
	float from = shown ? fBegin : oldBegin;
	if (TableColumnLabelView* view = GetHeaderView()) {
		BRect b = view->Bounds();
		b.left = from;
		view->Invalidate(b);
	}
	BRect b = fParent->Bounds();
	b.left = from;
	fParent->Invalidate(b);
	if ((fFlags & COLUMN_EXPANDER) != 0)
		fParent->SetExpanderColumn(shown ? fIndex : -1);
}

void
TableColumn::SetSortMode(const TableSortMode& mode, const bool& notify)
{
	// With notify set, the request goes to the table and fSortMode is not written here. Otherwise
	// only the field changes, without a redraw.
	if (notify && fParent != NULL)
		fParent->SetSortMode(fIndex, mode);
	else
		fSortMode = mode;
}

void
TableColumn::SetBitmap(const void* bits, const int& width, const int& height)
{
	delete fHeaderBitmap;
	// Nulled before the size check, so a width or height of 0 removes the bitmap and the header
	// draws its label again.
	fHeaderBitmap = NULL;
	if (width <= 0 || height <= 0)
		return;
	fHeaderBitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), B_CMAP8);
	if (bits != NULL)
		fHeaderBitmap->SetBits(bits, fHeaderBitmap->BitsLength(), 0, B_CMAP8);
}

BRect
TableColumn::TruncateText(const float& width)
{
	BRect invalid(-1, -1, -1, -1);
	if (fTruncatedLabel == NULL)
		fTruncatedLabel = new char[fLabel.Length() + 4];
	// Built in a second buffer so that it can be compared with the old label before replacing it.
	char* shortened = new char[fLabel.Length() + 4];
	GetTruncatedString(static_cast<const char*>(fLabel), shortened, width - 18);
	bool changed = strcmp(shortened, fTruncatedLabel) != 0;
	delete[] fTruncatedLabel;
	fTruncatedLabel = shortened;
	if (changed && fLastHeaderRect.IsValid()) {
		BRect r = fLastHeaderRect;
		// DrawColumnHeader starts the label 6 pixels in, so the strip before it needs no redraw.
		r.left += 6;
		return r;
	}
	return invalid;
}

TableColumnLabelView*
TableColumn::GetHeaderView() const
{
	return fParent != NULL ? fParent->HeaderView() : NULL;
}

void
TableColumn::SetString(TableListItem* row, const char* value)
{
	if (row == NULL)
		return;
	row->TableCells::SetString(fIndex, value);
	// The cell setter has put the full text back as shown text, so the row is given the column's
	// width again.
	row->UpdateColumnWidth(fIndex, fWidth);
}

void
TableColumn::SetFloat(TableListItem* row, const float& value)
{
	if (row == NULL)
		return;
	row->TableCells::SetFloat(fIndex, value);
	row->UpdateColumnWidth(fIndex, fWidth);
}

bool
TableColumn::operator==(const char* name) const
{
	return name != NULL && fName == name;
}

// Columns are identified by name alone, so two objects with the same name are equal whatever their
// label or table.
bool
TableColumn::operator==(const TableColumn& other) const
{
	return fName == other.fName;
}
