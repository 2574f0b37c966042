#pragma once

// BTabView and BTab: a row of tabs above a framed container; each tab owns
// one view, and only the selected tab's view shows in the container. The
// tabs' views are all children of the container from the moment they are
// added, the unselected ones hidden, so that their controls keep their
// window and targets. A click on a tab selects it; with the focus, the left
// and right arrows move the focus mark between the tabs and Space or Enter
// selects the marked one.

#include <string>
#include <vector>

#include <View.h>

class BTabView;

/// Where a tab stands in the row, for DrawTab.
enum tab_position {
	B_TAB_FIRST = 999,
	B_TAB_FRONT,
	B_TAB_ANY,
};

class BTab {
public:
	/// The tab owns tabView (may be NULL); the label is the view's name.
	BTab(BView* tabView = nullptr);
	virtual ~BTab();

	/// The label (the view's name; the view is renamed by SetLabel).
	const char* Label() const;
	virtual void SetLabel(const char* label);
	bool IsSelected() const;
	/// Shows the view in owner (the tab view's container).
	virtual void Select(BView* owner);
	virtual void Deselect();
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	void MakeFocus(bool inFocus = true);
	bool IsFocus() const;
	/// Replaces (and deletes) the view.
	virtual void SetView(BView* view);
	BView* View() const;

	virtual void DrawFocusMark(BView* owner, BRect frame);
	virtual void DrawLabel(BView* owner, BRect frame);
	virtual void DrawTab(BView* owner, BRect frame, tab_position position, bool full = true);

private:
	friend class BTabView;

	BView* fView;
	std::string fLabel;
	bool fEnabled;
	bool fSelected;
	bool fFocus;
	/// The tab view that holds the tab (for redrawing).
	BTabView* fOwner;
};

class BTabView : public BView {
public:
	BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
	    uint32 resizingMode = B_FOLLOW_ALL,
	    uint32 flags
	    = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS | B_NAVIGABLE);
	virtual ~BTabView();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void SetViewColor(rgb_color color) override;
	using BView::SetViewColor;

	/// Selects the tab at index (ignored for a bad index or a disabled tab).
	virtual void Select(int32 index);
	/// The selected tab's index, or -1.
	int32 Selection() const;
	virtual void SetFocusTab(int32 tab, bool focus);
	int32 FocusTab() const;

	/// Adds a tab showing target (a new BTab when tab is NULL); the first tab is selected.
	virtual void AddTab(BView* target, BTab* tab = nullptr);
	/// Takes the tab out (its view leaves the container) and returns it; the caller deletes it.
	virtual BTab* RemoveTab(int32 index);
	virtual BTab* TabAt(int32 index) const;
	int32 CountTabs() const;
	int32 IndexOf(BTab* tab) const;
	BView* ViewForTab(int32 index) const;
	/// The view that holds the tabs' views.
	BView* ContainerView() const;

	virtual BRect TabFrame(int32 index) const;
	virtual void SetTabWidth(button_width width);
	button_width TabWidth() const;
	virtual void SetTabHeight(float height);
	float TabHeight() const;

	/// Draws the tabs; returns the selected tab's frame.
	virtual BRect DrawTabs();
	/// Draws the frame around the container, open under the selected tab.
	virtual void DrawBox(BRect selectedTabFrame);

private:
	void _SelectTab(int32 index);
	void _LayoutContainer();
	void _InvalidateTabs();

	std::vector<BTab*> fTabs;
	BView* fContainerView;
	button_width fTabWidthSetting;
	float fTabHeight;
	int32 fSelection;
	int32 fFocus;
};
