#pragma once

// TableGalleryWindow: a window with one hierarchical table of six columns
// of different kinds (text, number, date, size, icon, check) and a few
// hundred rows in three levels, for trying the table list by hand: sorting
// (Shift for a second key), moving, resizing and hiding columns, the
// columns menu, editing cells in place, dragging rows, the latches. Every
// message the table sends is reported as one line ("table edit uid=3
// column=name", "table reorder", "table sort name ascending", and the
// columns' order and widths whenever they changed) to the output
// stream and kept in Log().

#include <cstdio>
#include <string>
#include <vector>

#include "LibWindow.h"

class BStringView;
class LibScrollView;
class TableListView;

class TableGalleryWindow : public LibWindow {
public:
	static constexpr const char* kTitle = "Varnook Table";
	/// The table's view name.
	static constexpr const char* kTableName = "table";
	/// Rows per level: top folders, folders in each, files in each folder.
	static constexpr int32 kTopRows = 8;
	static constexpr int32 kMiddleRows = 5;
	static constexpr int32 kLeafRows = 7;
	/// Asks the window to report the columns when they changed.
	static constexpr uint32 kReportColumns = 'gtcr';

	explicit TableGalleryWindow(FILE* output = stdout);
	~TableGalleryWindow() override;

	void MessageReceived(BMessage* message) override;
	/// Reports the columns and the first rows as they are at the end.
	bool QuitRequested() override;

	TableListView* Table() const { return fTable; }
	std::vector<std::string> Log() const { return fLog; }

private:
	void _BuildTable(BView* background);
	void _FillRows();
	void _ShowStatus();
	void _ReportColumns();
	std::string _Columns() const;
	void _Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

	FILE* fOutput;
	std::vector<std::string> fLog;
	TableListView* fTable;
	LibScrollView* fContainer;
	BStringView* fStatus;
	std::string fLastSort;
	std::string fLastColumns;
};
