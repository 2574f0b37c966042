#pragma once

// TableRadioColumn: a column of radio marks. The kit declares the kind so that
// programs can derive from it; it behaves as a plain TableColumn.

#include "TableColumn.h"

class TableRadioColumn : public TableColumn {
public:
	using TableColumn::TableColumn;
};
