#pragma once

// LibScrollView: a scroll view that keeps a data rectangle for its target
// and derives its scroll bars' ranges and proportions from it, and that can
// reserve three small add-on areas: left of the horizontal scroll bar, above
// the vertical one, and in the corner between them. Each area is an
// AddOnView holding drawn proxies (a menu button, an item counter).

#include <ScrollView.h>

class AddOnView;
class AddOnViewProxy;

class LibScrollView : public BScrollView {
public:
	enum AddOnSite {
		kHorizontalSite = 0,
		kVerticalSite = 1,
		kCornerSite = 2,
	};

	/// horizontalAddOn and verticalAddOn are the sizes of the areas beside
	/// the bars (0: none); corner adds the corner area.
	LibScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
	    bool horizontal, bool vertical, bool corner, int horizontalAddOn, int verticalAddOn,
	    border_style border = B_FANCY_BORDER);
	virtual ~LibScrollView();

	void FrameResized(float width, float height) override;

	/// Stores the data rectangle and updates the bars (keepInside scrolls
	/// the target back when it shows space beyond the data).
	virtual void SetDataRect(BRect rect, bool keepInside = true);
	BRect
	DataRect() const
	{
		return fDataRect;
	}
	void UpdateScrollBars(bool keepInside);

	/// The area's view owns the proxy from now on; without that area nothing
	/// happens and the proxy stays the caller's.
	void AddOnProxy(AddOnViewProxy* proxy, const AddOnSite& site);
	void InvalidateAddOn(const AddOnSite& site);
	/// The steps of the bar of that orientation, when there is one.
	void AdjustScrollStep(const orientation& posture, const int& small, const int& large);
	/// The area's view, or NULL.
	AddOnView* AddOn(const AddOnSite& site) const;

private:
	void _PlaceBars();

	BRect fDataRect;
	BScrollBar* fHorizontal;
	BScrollBar* fVertical;
	AddOnView* fCorner;
	AddOnView* fHorizontalAddOn;
	AddOnView* fVerticalAddOn;
	float fHorizontalSize;
	float fVerticalSize;
};
