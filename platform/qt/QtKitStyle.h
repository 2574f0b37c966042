#pragma once

// KitStyle: how the few Qt widgets the layer shows (the file panels' dialog)
// take the look of our own controls: the classic flat bevels of Qt's
// "Windows" style, the kit's grey palette and selection tint, and plain
// drawn toolbar icons and file icons (the kit's own, from the icon theme or
// drawn) instead of Qt's colour set. GUI thread only.

#include <QProxyStyle>

class QWidget;

namespace vn_gui {

class KitStyle : public QProxyStyle {
public:
	KitStyle();

	QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
	    const QWidget* widget = nullptr) const override;
	QPixmap standardPixmap(StandardPixmap icon, const QStyleOption* option = nullptr,
	    const QWidget* widget = nullptr) const override;

	/// The palette of our controls (panel grey, white fields, the kit's
	/// highlight and shadows).
	static QPalette Palette();
	/// Gives widget and everything in it the style, palette and icons.
	static void Apply(QWidget* widget);
};

} // namespace vn_gui
