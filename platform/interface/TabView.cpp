/*
 * Shows a row of tabs above a container that holds their views, with one view visible at a time.
 * The tab view owns its tabs and each tab owns its view, until RemoveTab() hands a tab back.
 * Selection changes go through _SelectTab(), which deselects the old tab, hiding its view, before
 * the new one shows its own. The focused tab is tracked apart from the selected one, so the
 * keyboard can move along the row without changing the page. Painting, clicks and keys share the
 * geometry or order kept here: TabFrame() serves both drawing and hit testing.
 */
#include "TabView.h"

#include <algorithm>
#include <cmath>

#include <ControlLook.h>
#include <Window.h>

using vn_gui::ControlLook;

namespace {

// The first tab starts this far from the left; tabs are at least
// kUsualTabWidth wide (B_WIDTH_AS_USUAL) and hold their label with
// kLabelPadding pixels to spare.
const float kTabsLeft = 6;
const float kUsualTabWidth = 100;
const float kLabelPadding = 20;
// The container sits this far inside the frame below the tabs.
const float kContainerInset = 3;

} // namespace

// #pragma mark - BTab

BTab::BTab(BView* tabView) :
    fView(tabView),
    fEnabled(true),
    fSelected(false),
    fFocus(false),
    fOwner(nullptr)
{
}

// The view goes with its tab, also for a tab that RemoveTab() has returned. It must leave its
// parent before it is deleted, or the parent would keep a dangling child.
BTab::~BTab()
{
	if (fView != nullptr) {
		fView->RemoveSelf();
		delete fView;
	}
}

const char*
BTab::Label() const
{
	// The view's name takes precedence over the stored label, which serves tabs without a named
	// view. SetLabel() therefore writes both.
	if (fView != nullptr && fView->Name() != nullptr)
		return fView->Name();
	return fLabel.c_str();
}

void
BTab::SetLabel(const char* label)
{
	fLabel = label != nullptr ? label : "";
	if (fView != nullptr)
		fView->SetName(fLabel.c_str());
	if (fOwner != nullptr)
		fOwner->Invalidate();
}

bool
BTab::IsSelected() const
{
	return fSelected;
}

void
BTab::Select(BView* owner)
{
	// Hide() and Show() calls nest, so each must be matched by the other. This early return keeps
	// a second Select() from adding an unmatched Show().
	if (fSelected)
		return;
	fSelected = true;
	if (fView == nullptr)
		return;
	// A view that is not yet in the container is moved there and appears by being added. One
	// already there was hidden by AddTab(), SetView() or Deselect(), and Show() undoes that.
	if (owner != nullptr && fView->Parent() != owner) {
		fView->RemoveSelf();
		owner->AddChild(fView);
		return;
	}
	fView->Show();
}

void
BTab::Deselect()
{
	if (!fSelected)
		return;
	fSelected = false;
	if (fView != nullptr && fView->Parent() != nullptr)
		fView->Hide();
}

void
BTab::SetEnabled(bool enabled)
{
	fEnabled = enabled;
	if (fOwner != nullptr)
		fOwner->Invalidate();
}

bool
BTab::IsEnabled() const
{
	return fEnabled;
}

void
BTab::MakeFocus(bool inFocus)
{
	fFocus = inFocus;
	if (fOwner != nullptr)
		fOwner->Invalidate();
}

bool
BTab::IsFocus() const
{
	return fFocus;
}

void
BTab::SetView(BView* view)
{
	if (view == fView)
		return;
	// The parent is noted before the old view is deleted, so that the new view can take its place.
	// Without an old view there is no container to note, and Select() adds the new view later.
	BView* container = fView != nullptr ? fView->Parent() : nullptr;
	if (fView != nullptr) {
		fView->RemoveSelf();
		delete fView;
	}
	fView = view;
	if (fView != nullptr && container != nullptr) {
		container->AddChild(fView);
		// An unselected tab's view must start hidden, to match the Show() in a later Select().
		if (!fSelected)
			fView->Hide();
	}
	if (fOwner != nullptr)
		fOwner->Invalidate();
}

BView*
BTab::View() const
{
	return fView;
}

void
BTab::DrawFocusMark(BView* owner, BRect frame)
{
	const char* label = Label();
	float width = owner->StringWidth(label);
	// Same horizontal centring as DrawLabel(), so the line sits under the label. In a frame from 6
	// to 105 a label 40 pixels wide starts at 36, and the line runs from 36 to 75.
	float left = std::floor(frame.left + (frame.Width() + 1 - width) / 2);
	float baseline = ControlLook::CenteredBaseline(owner, frame.InsetByCopy(0, 1));
	ControlLook::DrawFocusLine(owner, left, left + width - 1, baseline + 2);
}

void
BTab::DrawLabel(BView* owner, BRect frame)
{
	const char* label = Label();
	if (label == nullptr || label[0] == '\0')
		return;
	float width = owner->StringWidth(label);
	float left = std::floor(frame.left + (frame.Width() + 1 - width) / 2);
	float baseline = ControlLook::CenteredBaseline(owner, frame.InsetByCopy(0, 1));
	ControlLook::DrawLabel(owner, label, BPoint(left, baseline), fEnabled);
}

void
BTab::DrawTab(BView* owner, BRect frame, tab_position, bool)
{
	// Unselected tabs stand two pixels lower than the selected one.
	BRect tab = frame;
	if (!fSelected)
		tab.top += 2;
	owner->SetHighColor(fSelected ? ControlLook::Panel() : tint_color(ControlLook::Panel(), 1.05f));
	owner->FillRect(BRect(tab.left + 1, tab.top + 1, tab.right - 1, tab.bottom));
	owner->BeginLineArray(5);
	owner->AddLine(
	    BPoint(tab.left, tab.bottom), BPoint(tab.left, tab.top + 1), ControlLook::Light());
	owner->AddLine(
	    BPoint(tab.left + 1, tab.top), BPoint(tab.right - 1, tab.top), ControlLook::Light());
	owner->AddLine(
	    BPoint(tab.right, tab.top + 1), BPoint(tab.right, tab.bottom), ControlLook::DarkShadow());
	owner->AddLine(BPoint(tab.right - 1, tab.top + 1), BPoint(tab.right - 1, tab.bottom),
	    ControlLook::Shadow());
	owner->EndLineArray();
	// The label is drawn against the low colour, so it has to match the tab's fill; the view's own
	// colour is put back afterwards.
	owner->SetLowColor(owner->HighColor());
	DrawLabel(owner, tab);
	owner->SetLowColor(owner->ViewColor());
}

// #pragma mark - BTabView

BTabView::BTabView(
    BRect frame, const char* name, button_width width, uint32 resizingMode, uint32 flags) :
    BView(frame, name, resizingMode, flags),
    fContainerView(nullptr),
    fTabWidthSetting(width),
    fTabHeight(0),
    fSelection(-1),
    fFocus(-1)
{
	font_height fh;
	GetFontHeight(&fh);
	fTabHeight = std::ceil(fh.ascent + fh.descent + fh.leading) + 8;
	BView::SetViewColor(ControlLook::Panel());
	SetLowColor(ControlLook::Panel());
	// The container follows all sides, so it keeps its margins when the tab view is resized, and
	// FrameResized() only has to redraw.
	fContainerView = new BView(BRect(0, 0, 0, 0), "view container", B_FOLLOW_ALL, B_FRAME_EVENTS);
	fContainerView->SetViewColor(ControlLook::Panel());
	AddChild(fContainerView);
	_LayoutContainer();
}

BTabView::~BTabView()
{
	// This runs before the base destructor disposes of the child views. Each tab takes its view
	// out of the container and deletes it, so the container no longer holds it when it goes.
	for (BTab* tab : fTabs)
		delete tab;
	fTabs.clear();
}

void
BTabView::_LayoutContainer()
{
	BRect frame = Bounds();
	// With bounds from (0, 0) to (199, 149) and tabs 24 high, the container covers (3, 27) to
	// (196, 146). When no room is left, it shrinks to a single pixel.
	frame.top += fTabHeight;
	frame.InsetBy(kContainerInset, kContainerInset);
	if (!frame.IsValid())
		frame = BRect(frame.left, frame.top, frame.left, frame.top);
	fContainerView->MoveTo(frame.left, frame.top);
	fContainerView->ResizeTo(frame.Width(), frame.Height());
}

void
BTabView::AttachedToWindow()
{
	BView::AttachedToWindow();
}

void
BTabView::SetViewColor(rgb_color color)
{
	BView::SetViewColor(color);
	SetLowColor(color);
	// The page area is a view of its own and has to be given the colour too.
	if (fContainerView != nullptr)
		fContainerView->SetViewColor(color);
}

BRect
BTabView::TabFrame(int32 index) const
{
	if (index < 0 || index >= CountTabs())
		return BRect();
	float widest = 0;
	// The widest label matters for both other settings, so one long label widens all the tabs.
	if (fTabWidthSetting != B_WIDTH_FROM_LABEL) {
		for (BTab* tab : fTabs)
			widest = std::max(widest, std::ceil(StringWidth(tab->Label())) + kLabelPadding);
	}
	float left = kTabsLeft;
	// Tabs lie side by side, so the widths before the index add up to its left edge. With widths
	// from labels of 30.2 and 50 pixels, the first tab is 51 wide and covers 6 to 56, and the
	// second is 70 wide and covers 57 to 126.
	for (int32 i = 0; i <= index; i++) {
		float width;
		switch (fTabWidthSetting) {
			case B_WIDTH_FROM_LABEL:
				width = std::ceil(StringWidth(fTabs[i]->Label())) + kLabelPadding;
				break;
			case B_WIDTH_FROM_WIDEST:
				width = widest;
				break;
			case B_WIDTH_AS_USUAL:
			default:
				// The usual width, unless a label would not fit in it.
				width = std::max(kUsualTabWidth, widest);
				break;
		}
		if (i == index)
			return BRect(left, 0, left + width - 1, fTabHeight - 1);
		left += width;
	}
	return BRect();
}

BRect
BTabView::DrawTabs()
{
	// Stays invalid when no tab is selected, and DrawBox() then leaves the top edge closed.
	BRect selected;
	for (int32 i = 0; i < CountTabs(); i++) {
		BRect frame = TabFrame(i);
		tab_position position = i == 0 ? B_TAB_FIRST : (i == fSelection ? B_TAB_FRONT : B_TAB_ANY);
		fTabs[i]->DrawTab(this, frame, position, true);
		if (i == fSelection)
			selected = frame;
		if (i == fFocus && vn_ShowsFocus())
			fTabs[i]->DrawFocusMark(this, frame);
	}
	return selected;
}

void
BTabView::DrawBox(BRect selectedTabFrame)
{
	BRect box = Bounds();
	box.top = fTabHeight;
	ControlLook::DrawEdge(this, box, ControlLook::Light(), ControlLook::DarkShadow());
	ControlLook::DrawEdge(this, box.InsetByCopy(1, 1), ControlLook::Panel(), ControlLook::Shadow());
	if (selectedTabFrame.IsValid()) {
		// Open the top edge under the selected tab, so the tab and its page
		// read as one piece.
		SetHighColor(ControlLook::Panel());
		StrokeLine(BPoint(selectedTabFrame.left + 1, box.top),
		    BPoint(selectedTabFrame.right - 2, box.top));
	}
}

void
BTabView::Draw(BRect)
{
	DrawBox(DrawTabs());
}

void
BTabView::FrameResized(float, float)
{
	Invalidate();
}

void
BTabView::MouseDown(BPoint where)
{
	if (where.y >= fTabHeight)
		return;
	for (int32 i = 0; i < CountTabs(); i++) {
		if (TabFrame(i).Contains(where)) {
			// A click on a disabled tab is used up without any effect.
			if (fTabs[i]->IsEnabled()) {
				SetFocusTab(i, true);
				Select(i);
			}
			return;
		}
	}
}

void
BTabView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1) {
		int32 step = 0;
		if (bytes[0] == B_LEFT_ARROW || bytes[0] == B_UP_ARROW)
			step = -1;
		else if (bytes[0] == B_RIGHT_ARROW || bytes[0] == B_DOWN_ARROW)
			step = 1;
		// Arrows move only the focus; the page changes on space or enter. From tab 0 with tab 1
		// disabled, the right arrow goes to tab 2. With no focused tab (-1), a forward step starts
		// the search at tab 0.
		if (step != 0) {
			// The next enabled tab in that direction, if any.
			for (int32 i = fFocus + step; i >= 0 && i < CountTabs(); i += step) {
				if (fTabs[i]->IsEnabled()) {
					SetFocusTab(i, true);
					break;
				}
			}
			// The arrow key is consumed even when no enabled tab lies that way.
			return;
		}
		if (bytes[0] == B_SPACE || bytes[0] == B_ENTER) {
			if (fFocus >= 0)
				Select(fFocus);
			return;
		}
	}
	BView::KeyDown(bytes, numBytes);
}

void
BTabView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// A tab focused earlier keeps the focus; otherwise it starts at the selected tab.
	if (focus && fFocus < 0)
		fFocus = fSelection;
	_InvalidateTabs();
}

void
BTabView::_InvalidateTabs()
{
	BRect tabs = Bounds();
	tabs.bottom = fTabHeight;
	Invalidate(tabs);
}

void
BTabView::Select(int32 index)
{
	if (index < 0 || index >= CountTabs() || index == fSelection)
		return;
	// Only this public path refuses disabled tabs; _SelectTab() does not check.
	if (!fTabs[index]->IsEnabled())
		return;
	_SelectTab(index);
}

void
BTabView::_SelectTab(int32 index)
{
	if (fSelection >= 0 && fSelection < CountTabs())
		fTabs[fSelection]->Deselect();
	fSelection = index;
	if (index >= 0) {
		fTabs[index]->Select(fContainerView);
		// The focus follows the selection unless the user is already moving it by keyboard in this
		// view.
		if (fFocus < 0 || !IsFocus())
			fFocus = index;
	}
	Invalidate();
}

int32
BTabView::Selection() const
{
	return fSelection;
}

void
BTabView::SetFocusTab(int32 tab, bool focus)
{
	if (tab < 0 || tab >= CountTabs())
		return;
	if (focus) {
		// The old tab's flag is cleared before the index changes, as the index is the only way
		// back to that tab. The flags are written directly, so just the tab row is redrawn, once,
		// below.
		if (fFocus >= 0 && fFocus < CountTabs())
			fTabs[fFocus]->fFocus = false;
		fFocus = tab;
		fTabs[tab]->fFocus = true;
	} else if (tab == fFocus) {
		fTabs[tab]->fFocus = false;
		fFocus = -1;
	}
	_InvalidateTabs();
}

int32
BTabView::FocusTab() const
{
	return fFocus;
}

// Takes ownership of the tab, or makes one for the target. If a tab is given along with a
// different target, SetView() deletes the view the tab had before.
void
BTabView::AddTab(BView* target, BTab* tab)
{
	if (tab == nullptr)
		tab = new BTab(target);
	else if (target != nullptr && tab->View() != target)
		tab->SetView(target);
	tab->fOwner = this;
	fTabs.push_back(tab);
	if (BView* view = tab->View()) {
		view->RemoveSelf();
		fContainerView->AddChild(view);
		// Every view enters hidden, and the Show() in BTab::Select() relies on that.
		view->Hide();
	}
	// Must be cleared before the selection below, since BTab::Select() returns at once for a tab
	// already marked selected.
	tab->fSelected = false;
	// The first tab shows at once (without calling a subclass's Select).
	if (fSelection < 0)
		_SelectTab(CountTabs() - 1);
	else
		Invalidate();
}

// Takes the tab out and hands it, together with its view, to the caller, who must then delete it.
// Returns null for an index out of range.
BTab*
BTabView::RemoveTab(int32 index)
{
	if (index < 0 || index >= CountTabs())
		return nullptr;
	BTab* tab = fTabs[index];
	bool wasSelected = index == fSelection;
	// Hides the view like those of the unselected tabs, so the one Show() below suits both cases.
	if (wasSelected)
		tab->Deselect();
	fTabs.erase(fTabs.begin() + index);
	tab->fOwner = nullptr;
	tab->fFocus = false;
	if (BView* view = tab->View()) {
		view->RemoveSelf();
		// It left the container hidden; it is the caller's again, as it was.
		view->Show();
	}
	if (fFocus >= CountTabs() || fFocus == index)
		fFocus = CountTabs() > 0 ? std::min(index, CountTabs() - 1) : -1;
	else if (fFocus > index)
		fFocus--;
	if (wasSelected) {
		// The old index now names another tab or none, so it is cleared to keep _SelectTab() from
		// deselecting the wrong one. The right neighbour takes over, or the new last tab: removing
		// selected tab 2 of three selects tab 1.
		fSelection = -1;
		if (CountTabs() > 0)
			_SelectTab(std::min(index, CountTabs() - 1));
	} else if (fSelection > index)
		fSelection--;
	Invalidate();
	return tab;
}

BTab*
BTabView::TabAt(int32 index) const
{
	if (index < 0 || index >= CountTabs())
		return nullptr;
	return fTabs[index];
}

int32
BTabView::CountTabs() const
{
	return int32(fTabs.size());
}

int32
BTabView::IndexOf(BTab* tab) const
{
	for (int32 i = 0; i < CountTabs(); i++) {
		if (fTabs[i] == tab)
			return i;
	}
	return -1;
}

BView*
BTabView::ViewForTab(int32 index) const
{
	BTab* tab = TabAt(index);
	return tab != nullptr ? tab->View() : nullptr;
}

BView*
BTabView::ContainerView() const
{
	return fContainerView;
}

void
BTabView::SetTabWidth(button_width width)
{
	fTabWidthSetting = width;
	Invalidate();
}

button_width
BTabView::TabWidth() const
{
	return fTabWidthSetting;
}

void
BTabView::SetTabHeight(float height)
{
	if (std::isnan(height) || height < 1 || height == fTabHeight)
		return;
	fTabHeight = std::round(height);
	// The container starts below the tabs, so it has to be laid out again with the new height.
	_LayoutContainer();
	Invalidate();
}

float
BTabView::TabHeight() const
{
	return fTabHeight;
}
