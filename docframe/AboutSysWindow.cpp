/*
 * Fills a tabbed window once, at construction, from a snapshot of system facts; nothing is
 * refreshed later. Both constructors end in _Build(), which opens each tab with _AddTab() and then
 * stacks text lines in it with _AddLine(). The helpers share two fields: fNextLine, the top of the
 * next line in the current tab, and fWidest, the widest text over all tabs, which decides whether
 * the window must grow. On closing, the owner is sent a message so that it can drop its pointer.
 */
#include "AboutSysWindow.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

#include <Font.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <StringView.h>
#include <TabView.h>

#include "LibRect.h"
#include "LibString.h"
#include "LibSysInfo.h"
#include "LibTabView.h"

namespace {

const float kWidth = 320;
const float kHeight = 150;
const float kInset = 10;
const float kLinePitch = 18;

} // namespace

AboutSysWindow::AboutSysWindow(BLooper* owner) :
    BWindow(LibRect(0, 0, kWidth, kHeight), "About BeOS System", B_TITLED_WINDOW,
        B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
    fOwner(owner),
    fTabView(nullptr),
    fNextLine(0),
    fWidest(0)
{
	_Build(LibSysInfo());
}

AboutSysWindow::AboutSysWindow(BLooper* owner, const LibSysInfo& info) :
    BWindow(LibRect(0, 0, kWidth, kHeight), "About BeOS System", B_TITLED_WINDOW,
        B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
    fOwner(owner),
    fTabView(nullptr),
    fNextLine(0),
    fWidest(0)
{
	_Build(info);
}

AboutSysWindow::~AboutSysWindow() { }

void
AboutSysWindow::_Build(const LibSysInfo& info)
{
	SetName("AboutSysWindow");
	BView* background = new BView(Bounds(), "view", B_FOLLOW_ALL, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);
	BRect frame = background->Bounds().InsetByCopy(kInset, kInset);
	fTabView = new LibTabView(frame, "tab_view");
	background->AddChild(fTabView);

	LibString text;
	BView* machine = _AddTab("machine_view", "Machine");
	char host[256];
	// Without a host name the line is left out and the next one moves up.
	if (gethostname(host, sizeof(host)) == 0) {
		// gethostname() need not terminate a name it had to cut.
		host[sizeof(host) - 1] = '\0';
		text.Formatted("%s : %s", "Host Name", host);
		_AddLine(machine, "hostname", text);
	}
	// The cast matters: a string object should not pass through a variable argument list, a plain
	// pointer can.
	text.Formatted("%s : %s", "Platform", (const char*)info.fPlatform);
	_AddLine(machine, "platform", text);
	text.Formatted("%s : %s", "OS Built", (const char*)info.fKernelBuild);
	_AddLine(machine, "kernel_built", text);
	LibString version;
	LibGetOSVersion(version);
	text.Formatted("%s : %s", "OS Version", (const char*)version);
	_AddLine(machine, "kernel_version", text);

	BView* screen = _AddTab("monitor_view", "Screen");
	text.Formatted("%s : %s", "Color", info.ScreenDepthStr());
	_AddLine(screen, "color_bits", text);
	text.Formatted("%s : %d x %d", "Size", int(info.fScreenWidth), int(info.fScreenHeight));
	_AddLine(screen, "screen_size", text);

	BView* cpu = _AddTab("advanced_view", "CPU");
	text.Formatted("%s : %d", "Quantity", int(info.fCpuCount));
	_AddLine(cpu, "nbr_cpu", text);
	text.Formatted("%s : %s", "Type", (const char*)info.fCpuType);
	_AddLine(cpu, "cpu_type", text);
	text.Formatted("%s : %d", "Revision", int(info.fCpuRevision));
	_AddLine(cpu, "cpu_revision", text);
	text.Formatted("%s : %d MHz", "Clock Speed", int(info.fCpuClock));
	_AddLine(cpu, "cpu_clock_speed", text);

	// Wide enough for the longest line (a long system name shows whole).
	float needed = std::ceil(fWidest) + 4 * kInset + 4;
	// Only widens, never narrows. A widest text of 300.4 pixels needs 301 + 40 + 4 = 345, more
	// than the 320 the window starts with.
	if (needed > Bounds().Width())
		ResizeTo(needed, Bounds().Height());
	fTabView->Select(0);
	BRect placed = LibFitInScreen(Frame());
	MoveTo(placed.LeftTop());
	CenterOnScreen();
}

BView*
AboutSysWindow::_AddTab(const char* viewName, const char* label)
{
	BRect frame = fTabView->ContainerView() != nullptr ? fTabView->ContainerView()->Bounds()
	                                                  : fTabView->Bounds();
	BView* view = new BView(frame, viewName, B_FOLLOW_ALL, B_WILL_DRAW);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	BTab* tab = new BTab(view);
	fTabView->AddTab(view, tab);
	tab->SetLabel(label);
	// Each tab starts again at the top, so its lines must be added before the next tab is opened.
	fNextLine = kInset;
	return view;
}

void
AboutSysWindow::_AddLine(BView* tab, const char* name, const char* text)
{
	// Each view is 2 pixels shorter than the pitch: the first line runs from 10 to 26, the second
	// from 28 to 44.
	BStringView* line = new BStringView(
	    BRect(kInset, fNextLine, tab->Bounds().Width() - kInset, fNextLine + kLinePitch - 2), name,
	    text, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	tab->AddChild(line);
	fWidest = std::max(fWidest, be_plain_font->StringWidth(text));
	fNextLine += kLinePitch;
}

bool
AboutSysWindow::QuitRequested()
{
	// The message is only queued, so the window may already be gone when the owner reads it.
	if (fOwner != nullptr)
		fOwner->PostMessage(kSystemClosed);
	return true;
}
