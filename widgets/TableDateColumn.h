#pragma once

// TableDateColumn: a column of dates. The kit declares the kind so that
// programs can derive from it; it behaves as a plain TableColumn.

#include "TableColumn.h"

class TableDateColumn : public TableColumn {
public:
	using TableColumn::TableColumn;
};
