#pragma once

// TableListColumn: a column whose cells are chosen from a list. The kit declares the kind so that
// programs can derive from it; it behaves as a plain TableColumn.

#include "TableColumn.h"

class TableListColumn : public TableColumn {
public:
	using TableColumn::TableColumn;
};
