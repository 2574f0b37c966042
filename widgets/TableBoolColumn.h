#pragma once

// TableBoolColumn: a column of check marks. The kit declares the kind so that
// programs can derive from it; it behaves as a plain TableColumn.

#include "TableColumn.h"

class TableBoolColumn : public TableColumn {
public:
	using TableColumn::TableColumn;
};
