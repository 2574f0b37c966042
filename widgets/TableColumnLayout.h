#pragma once

// TableColumnLayout: how one column of a table is presented: its display
// position, sort mode, name, label, format, focus, width, flags and
// visibility. Part of a TableLayout; in the message form only the position
// travels ("index").

#include <SupportDefs.h>

#include "LibString.h"

class BMessage;

class TableColumnLayout {
public:
	TableColumnLayout();
	TableColumnLayout(const TableColumnLayout& other);
	virtual ~TableColumnLayout();
	TableColumnLayout& operator=(const TableColumnLayout& other);
	/// Equal when the names are.
	bool operator==(const TableColumnLayout& other) const;

	void SetIndex(const int32& index) { fIndex = index; }
	void SetSort(const int32& sort) { fSort = sort; }
	void SetName(const char* name) { fName = name; }
	void SetLabel(const char* label) { fLabel = label; }
	void SetFormat(const char* format) { fFormat = format; }
	void SetFocus(const bool& focus) { fFocus = focus; }
	void SetWidth(const float& width) { fWidth = width; }
	void SetFlags(const int32& flags) { fFlags = flags; }
	void SetShown(const bool& shown) { fShown = shown; }

	int32 Index() const { return fIndex; }
	int32 Sort() const { return fSort; }
	const char* Name() const { return static_cast<const char*>(fName); }
	const char* Label() const { return static_cast<const char*>(fLabel); }
	const char* Format() const { return static_cast<const char*>(fFormat); }
	bool Focus() const { return fFocus; }
	float Width() const { return fWidth; }
	int32 Flags() const { return fFlags; }
	bool Shown() const { return fShown; }

	/// Adds "index".
	void Save(BMessage& message) const;
	/// Reads the first "index" when there is one (of the right type).
	void Restore(const BMessage& message);
	/// "name (%s), width %.2f, focus %d, flags %ld\n" to standard error.
	void PrintToStream() const;

private:
	int32 fIndex;
	int32 fSort;
	LibString fName;
	LibString fLabel;
	LibString fFormat;
	bool fFocus;
	float fWidth;
	int32 fFlags;
	bool fShown;
};
