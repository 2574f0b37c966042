#pragma once

// LibTabView: a tab view that announces every tab change to its window with
// a message of its tab-change command carrying the int32 "tab".

#include <TabView.h>

class LibTabView : public BTabView {
public:
	LibTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
	    uint32 resizingMode = B_FOLLOW_ALL);
	virtual ~LibTabView();

	/// Posts the tab-change message (when the command is not 0), then selects.
	void Select(int32 index) override;
	void FrameResized(float width, float height) override;

	/// The what of the tab-change message (0: none).
	void SetTabSelection(const uint32& command);

private:
	uint32 fTabCommand;
};
