#pragma once

// TableNumberColumn: a column of numbers. The kit declares the kind so that
// programs can derive from it; it behaves as a plain TableColumn.

#include "TableColumn.h"

class TableNumberColumn : public TableColumn {
public:
	using TableColumn::TableColumn;
};
