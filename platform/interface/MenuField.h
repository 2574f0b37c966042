#pragma once

// BMenuField: a label and a button-like menu bar that shows the marked
// item's label (or the menu's name) and opens the field's menu under it.
// The field owns the bar, the bar the menu. Choosing an item marks it (radio
// mode) and invokes it; items without a target send to the field's window.

#include <string>

#include <View.h>

class BMenu;
class BMenuBar;
class BMenuItem;

class BMenuField : public BView {
public:
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu, bool fixedSize,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BMenuField();

	void AttachedToWindow() override;
	void AllAttached() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;
	void GetPreferredSize(float* width, float* height) override;

	BMenu* Menu() const;
	BMenuBar* MenuBar() const;
	/// The bar's item (its label is what the field shows).
	BMenuItem* MenuItem() const;

	virtual void SetLabel(const char* label);
	const char* Label() const;
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	virtual void SetAlignment(alignment label);
	alignment Alignment() const;
	/// The x where the menu part starts (the label lies left of it).
	virtual void SetDivider(float divider);
	float Divider() const;
	void ShowPopUpMarker();
	void HidePopUpMarker();
	bool
	vn_ShowsPopUpMarker() const
	{
		return fMarker;
	}

	/// Opens the menu (as a click on the field does).
	void vn_OpenMenu();

private:
	void _Init(const char* label, BMenu* menu, bool fixedSize);
	void _LayoutBar();

	std::string fLabel;
	BMenu* fMenu;
	BMenuBar* fBar;
	float fDivider;
	alignment fAlignment;
	bool fEnabled;
	bool fFixedSize;
	bool fMarker;
};
