#pragma once

// TableLayout: a named snapshot of how a table presents its columns (one
// TableColumnLayout each, in display order) with the table's selection and
// grid colours. TableListView::Archive fills one, Restore applies one. The
// message form ("layout" with "index" values and "context") keeps only the
// name and the column positions.

#include "LibString.h"
#include "LinkList.h"
#include "TableColumnLayout.h"

class TableLayout : public LinkList<TableColumnLayout> {
public:
	TableLayout();
	explicit TableLayout(const char* name);
	/// Copies the name, uid and colours (not the column layouts).
	TableLayout(const TableLayout& other);
	~TableLayout() override;
	TableLayout& operator=(const TableLayout& other);
	/// Equal when the names are (exactly).
	bool operator==(const TableLayout& other) const;

	/// Uid 0, both colours the panel grey.
	void Init();
	void SetName(const char* name) { fName = name; }
	void SetUid(const int32& uid) { fUid = uid; }
	void SetSelectColor(const int32& packed) { fSelectColor = packed; }
	void SetHorzGridColor(const int32& packed) { fHorzGridColor = packed; }
	const char* Name() const { return static_cast<const char*>(fName); }
	int32 Uid() const { return fUid; }
	int32 SelectColor() const { return fSelectColor; }
	int32 HorzGridColor() const { return fHorzGridColor; }

	/// Adds a "layout" message with the column positions and the name.
	void Save(BMessage& message);
	/// Reads one "layout" message: the name and one column layout per int32 "index".
	void Restore(const BMessage& message);
	/// "TableLayout (%s) uid %ld\n", with depth >= 1 one line per column layout.
	void PrintToStream(const int& depth);

private:
	LibString fName;
	int32 fUid;
	int32 fSelectColor;
	int32 fHorzGridColor;
};
