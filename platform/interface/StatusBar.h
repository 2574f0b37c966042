#pragma once

// BStatusBar: a progress bar with a text line above it. The line shows the
// label and the text at the left, and the trailing text and trailing label
// at the right; the bar below fills in proportion to the current value over
// the maximum (100 unless set). Update() advances the value and may change
// both texts in one step; Reset() starts over. B_UPDATE_STATUS_BAR and
// B_RESET_STATUS_BAR messages do the same from other threads.

#include <string>

#include <View.h>

/// Messages a status bar understands ("delta", "text", "trailing_text";
/// "label", "trailing_label").
enum {
	B_UPDATE_STATUS_BAR = 'SBUP',
	B_RESET_STATUS_BAR = 'SBRS',
};

class BStatusBar : public BView {
public:
	BStatusBar(BRect frame, const char* name, const char* label = nullptr,
	    const char* trailingLabel = nullptr);
	virtual ~BStatusBar();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;
	void MessageReceived(BMessage* message) override;
	void GetPreferredSize(float* width, float* height) override;
	void ResizeToPreferred() override;

	virtual void SetBarColor(rgb_color color);
	rgb_color BarColor() const;
	/// The bar's height in pixels (default 16).
	virtual void SetBarHeight(float height);
	float BarHeight() const;
	virtual void SetText(const char* text);
	virtual void SetTrailingText(const char* text);
	/// The maximum; the value stays as it is (drawn full when above).
	virtual void SetMaxValue(float max);
	/// Adds delta to the value (kept within 0 and the maximum); a non-NULL
	/// text or trailing text replaces the shown one.
	virtual void Update(
	    float delta, const char* text = nullptr, const char* trailingText = nullptr);
	/// Value back to 0, maximum 100, texts empty, the labels replaced.
	virtual void Reset(const char* label = nullptr, const char* trailingLabel = nullptr);

	float CurrentValue() const;
	float MaxValue() const;
	const char* Text() const;
	const char* TrailingText() const;
	const char* Label() const;
	const char* TrailingLabel() const;

private:
	BRect _BarFrame() const;

	std::string fLabel;
	std::string fTrailingLabel;
	std::string fText;
	std::string fTrailingText;
	float fValue;
	float fMax;
	float fBarHeight;
	rgb_color fBarColor;
};
