// BScreen over the display's screens.

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <GuiPrivate.h>
#include <Screen.h>
#include <Window.h>

namespace {

// False when no application object exists yet, which is why the constructor tests for that case on
// its own.
bool
OnDisplayThread()
{
	QCoreApplication* app = QCoreApplication::instance();
	return app != nullptr && QThread::currentThread() == app->thread();
}

// The last values read on the display thread, for other threads.
BRect sLastFrame(0, 0, 1023, 767);
// Until a screen has been read, other threads see a frame of 1024 by 768 pixels at scale 1.
float sLastScale = 1;

} // namespace

BScreen::BScreen(screen_id) :
    fFrame(sLastFrame),
    fScale(sLastScale),
    fValid(true)
{
	// On a thread other than the display's, the screen is not asked: the object keeps the values
	// copied from the last read. The same happens when there is no primary screen, and IsValid()
	// is true even then.
	if (OnDisplayThread() || QCoreApplication::instance() == nullptr) {
		vn_gui::EnsureDisplay();
		if (QScreen* screen = QGuiApplication::primaryScreen()) {
			QRect g = screen->geometry();
			// A BRect includes its right and bottom edges, hence the - 1: a screen 1920 wide at x
			// 0 gives right = 1919.
			fFrame = BRect(g.x(), g.y(), g.x() + g.width() - 1, g.y() + g.height() - 1);
			fScale = float(screen->devicePixelRatio());
			sLastFrame = fFrame;
			sLastScale = fScale;
		}
	}
}

BScreen::BScreen(BWindow*) :
    BScreen(B_MAIN_SCREEN_ID)
{
}

BScreen::~BScreen() = default;

status_t
BScreen::InitCheck() const
{
	return fValid ? B_OK : B_ERROR;
}

bool
BScreen::IsValid() const
{
	return fValid;
}

status_t
BScreen::SetToNext()
{
	// Only the main screen is offered, so a loop over the screens ends at its first step.
	return B_ERROR;
}

BRect
BScreen::Frame() const
{
	return fFrame;
}

color_space
BScreen::ColorSpace() const
{
	return B_RGB32;
}

screen_id
BScreen::ID() const
{
	return B_MAIN_SCREEN_ID;
}

const color_map*
BScreen::ColorMap() const
{
	return system_colors();
}

uint8
BScreen::IndexForColor(rgb_color color) const
{
	return IndexForColor(color.red, color.green, color.blue, color.alpha);
}

uint8
BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) const
{
	// There is no partial transparency in an index: alpha 127 gives the transparent entry, alpha
	// 128 the index for the colour.
	if (alpha < 128)
		return B_TRANSPARENT_MAGIC_CMAP8;
	return vn_system_color_index(red, green, blue);
}

rgb_color
BScreen::ColorForIndex(uint8 index) const
{
	return vn_system_color_list()[index];
}

uint8
BScreen::InvertIndex(uint8 index) const
{
	return system_colors()->inversion_map[index];
}

rgb_color
BScreen::DesktopColor(uint32) const
{
	return make_color(51, 102, 152);
}

float
BScreen::vn_ScaleFactor() const
{
	return fScale;
}
