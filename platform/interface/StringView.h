#pragma once

// BStringView: one line of text, drawn in the view's high colour and font,
// aligned left, centred or right and centred vertically. The text is drawn
// as it is: a text wider than the view is cut at the edge, not shortened.

#include <string>

#include <View.h>

class BStringView : public BView {
public:
	BStringView(BRect frame, const char* name, const char* text,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	virtual ~BStringView();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void GetPreferredSize(float* width, float* height) override;
	void ResizeToPreferred() override;

	void SetText(const char* text);
	/// The text ("" when none was given).
	const char* Text() const;
	void SetAlignment(alignment flag);
	alignment Alignment() const;

private:
	std::string fText;
	alignment fAlignment;
};
