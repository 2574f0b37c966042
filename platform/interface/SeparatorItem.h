#pragma once

// BSeparatorItem: a line between groups of items; never chosen, never marked.

#include <MenuItem.h>

class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();
	virtual ~BSeparatorItem();

	void SetEnabled(bool enabled) override;
	void GetContentSize(float* width, float* height) override;
	void Draw() override;
};
