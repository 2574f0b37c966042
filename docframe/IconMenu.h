#pragma once

// IconMenu: the menu-bar item whose title is the running program's 16 x 16
// icon (read from its own file's small icon). It opens the application-icon
// menu; without an icon it draws as a plain item.

#include <MenuItem.h>

class BBitmap;

class IconMenu : public BMenuItem {
public:
	/// Holds menu (named "#") and reads the program's small icon.
	explicit IconMenu(BMenu* menu);
	virtual ~IconMenu();

	void GetContentSize(float* width, float* height) override;
	void DrawContent() override;

	/// The icon, or NULL when it could not be read.
	const BBitmap*
	Icon() const
	{
		return fIcon;
	}

	/// The content size and where the icon is drawn from the item's left.
	static constexpr float kContentSize = 15;
	static constexpr float kIconInset = 8;

private:
	BBitmap* fIcon;
};
