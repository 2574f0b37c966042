/*
 * Runs an open or save panel as a window with a menu bar and an embedded file display. A confirmed
 * choice enters through vn_Choose() or vn_ChooseSave(), which check it, build a message from the
 * panel's template and pass it to the virtual SendMessage(). A panel that hides when done then
 * goes through _Done(), the same way out that cancelling takes. Panel and window point at each
 * other, and whichever goes first must clear the other's pointer. A file-wide list holds the
 * panels on show.
 */
#include "FilePanel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <AppDefs.h>
#include <Application.h>
#include <Directory.h>
#include <Errors.h>
#include <GuiPrivate.h>
#include <MenuBar.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <RefFilter.h>
#include <StorageDefs.h>
#include <Window.h>

#include "QtFilePanel.h"

namespace {

const float kDefaultWidth = 560;
const float kDefaultHeight = 400;
const float kMinWidth = 360;
const float kMinHeight = 260;

// Not owning, in the order of the last Show(). A panel must leave the list before it dies, which
// its destructor sees to.
std::vector<BFilePanel*> sShowing;

void
ForgetShowing(BFilePanel* panel)
{
	sShowing.erase(std::remove(sShowing.begin(), sShowing.end(), panel), sShowing.end());
}

// The panel's window: closing it with the close box cancels the panel
// instead of quitting the window, which belongs to the panel.
class PanelWindow : public BWindow {
public:
	PanelWindow(BFilePanel* panel, const char* title, bool modal) :
	    BWindow(BRect(0, 0, kDefaultWidth - 1, kDefaultHeight - 1), title, B_TITLED_WINDOW_LOOK,
	        modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL, B_NOT_ZOOMABLE),
	    fPanel(panel)
	{
	}

	~PanelWindow() override
	{
		// When the panel itself quits the window it has called PanelGone() before, so this does
		// not call back into a panel being destroyed.
		if (fPanel != nullptr)
			fPanel->vn_WindowGone();
	}

	bool
	QuitRequested() override
	{
		if (fPanel != nullptr)
			fPanel->vn_Cancel();
		// Refuses to quit while a panel is attached: the close box has then only hidden the
		// window, and the panel can show it again.
		return fPanel == nullptr;
	}

	/// The panel quits its window itself; quitting the application leaves it.
	bool
	vn_QuitsWithApplication() const override
	{
		return fPanel == nullptr;
	}

	void
	PanelGone()
	{
		fPanel = nullptr;
	}

private:
	// Not owned; NULL once the panel has let go of the window.
	BFilePanel* fPanel;
};

// The kind of entry at path, links resolved unless they are wanted as links.
uint32
FlavorOf(const char* path, uint32 flavors)
{
	// lstat() comes first so that a link is seen as a link. If links are not wanted, the target
	// decides: a link to a folder counts as B_DIRECTORY_NODE, and a dangling link gives 0, which
	// vn_Choose() reports as not existing. Whatever is neither folder nor wanted link counts as a
	// file.
	struct stat st;
	if (lstat(path, &st) != 0)
		return 0;
	if (S_ISLNK(st.st_mode)) {
		if ((flavors & B_SYMLINK_NODE) != 0)
			return B_SYMLINK_NODE;
		if (stat(path, &st) != 0)
			return 0;
	}
	if (S_ISDIR(st.st_mode))
		return B_DIRECTORY_NODE;
	return B_FILE_NODE;
}

} // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
    uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message, BRefFilter* filter,
    bool modal, bool hideWhenDone) :
    fMode(mode),
    fTarget(target != nullptr ? *target : BMessenger()),
    fMessage(message != nullptr ? new BMessage(*message) : nullptr),
    fFilter(filter),
    fNodeFlavors(nodeFlavors == 0 ? uint32(B_FILE_NODE) : nodeFlavors),
    fMultiple(mode == B_OPEN_PANEL && allowMultipleSelection),
    fModal(modal),
    fHideWhenDone(hideWhenDone),
    fWindow(nullptr),
    fDisplay(nullptr),
    fSelectionIndex(0)
{
	// Without a target the choice goes to the application.
	if (!fTarget.IsValid() && be_app_messenger.IsValid())
		fTarget = be_app_messenger;

	fWindow = new PanelWindow(this, mode == B_OPEN_PANEL ? "Open" : "Save", modal);
	fWindow->SetSizeLimits(kMinWidth, 32768, kMinHeight, 32768);
	BMenuBar* menuBar = new BMenuBar(BRect(0, 0, kDefaultWidth - 1, 18), "MenuBar");
	fWindow->AddChild(menuBar);
	fWindow->CenterOnScreen();

	vn_gui::RegisterFilePanelHooks();
	// The display must exist before the starting folder is set, since SetPanelDirectory() hands
	// the folder to it. The home folder is used only for a NULL directory; one that cannot be
	// resolved is ignored.
	fDisplay = new vn_gui::QtFilePanel(this, fWindow);
	fDisplay->SetMultiple(fMultiple);
	if (directory != nullptr)
		SetPanelDirectory(directory);
	else {
		const char* home = getenv("HOME");
		SetPanelDirectory(home != nullptr && home[0] != '\0' ? home : "/");
	}
}

BFilePanel::~BFilePanel()
{
	ForgetShowing(this);
	// The display was built on the window, so it goes while the window still exists.
	delete fDisplay;
	fDisplay = nullptr;
	if (fWindow != nullptr && fWindow->Lock()) {
		// Must come before Quit(), or the window's destructor would call vn_WindowGone() on this
		// half-destroyed panel.
		static_cast<PanelWindow*>(fWindow)->PanelGone();
		fWindow->Quit();
	}
	delete fMessage;
}

void
BFilePanel::Show()
{
	if (fWindow == nullptr || !fWindow->Lock())
		return;
	// Show() and Hide() of a window nest, so a panel already up is not shown a second time; it is
	// only laid out again and brought to the front.
	bool wasHidden = fWindow->IsHidden();
	if (wasHidden) {
		// The panel belongs to the window it reports to.
		BLooper* looper = nullptr;
		(void)fTarget.Target(&looper);
		BWindow* owner = dynamic_cast<BWindow*>(looper);
		fWindow->vn_SetOwner(owner != nullptr && vn_gui::IsWindowAlive(owner) ? owner : nullptr);
		fWindow->Show();
	}
	_Layout();
	fWindow->Activate();
	fWindow->Unlock();
	// Taking the panel out before adding it keeps it in the list once and moves it to the end:
	// with A and B listed, showing A again gives B, A.
	ForgetShowing(this);
	sShowing.push_back(this);
}

void
BFilePanel::Hide()
{
	if (fWindow != nullptr && fWindow->Lock()) {
		if (!fWindow->IsHidden())
			fWindow->Hide();
		fWindow->Unlock();
	}
	ForgetShowing(this);
}

bool
BFilePanel::IsShowing() const
{
	return fWindow != nullptr && !fWindow->IsHidden();
}

void
BFilePanel::WasHidden()
{
}

void
BFilePanel::SelectionChanged()
{
}

void
BFilePanel::SendMessage(const BMessenger* target, BMessage* message)
{
	if (target == nullptr || message == nullptr)
		return;
	status_t status = target->SendMessage(message);
	// A failed delivery is only printed. The caller is not told, so the choice still counts and
	// the panel may still close.
	if (status != B_OK)
		fprintf(stderr, "file panel: message not delivered (%s)\n", strerror_be(status));
}

BWindow*
BFilePanel::Window() const
{
	return fWindow;
}

BMessenger
BFilePanel::Messenger() const
{
	return fTarget;
}

BRefFilter*
BFilePanel::RefFilter() const
{
	return fFilter;
}

file_panel_mode
BFilePanel::PanelMode() const
{
	return fMode;
}

uint32
BFilePanel::NodeFlavors() const
{
	return fNodeFlavors;
}

bool
BFilePanel::IsMultipleSelection() const
{
	return fMultiple;
}

void
BFilePanel::GetPanelDirectory(entry_ref* ref) const
{
	if (ref == nullptr)
		return;
	std::string folder = fDisplay->Directory();
	// A folder without a ref yields an empty entry_ref, so the caller does not go on with an old
	// value.
	if (get_ref_for_path(folder.c_str(), ref) != B_OK)
		*ref = entry_ref();
}

bool
BFilePanel::HidesWhenDone() const
{
	return fHideWhenDone;
}

void
BFilePanel::SetTarget(BMessenger target)
{
	fTarget = target;
}

void
BFilePanel::SetMessage(BMessage* message)
{
	delete fMessage;
	fMessage = message != nullptr ? new BMessage(*message) : nullptr;
}

void
BFilePanel::SetRefFilter(BRefFilter* filter)
{
	fFilter = filter;
	Refresh();
}

void
BFilePanel::SetSaveText(const char* text)
{
	if (fMode == B_SAVE_PANEL)
		fDisplay->SetSaveText(text != nullptr ? text : "");
}

void
BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
	if (label == nullptr)
		return;
	if (button == B_DEFAULT_BUTTON)
		fDisplay->SetAcceptLabel(label);
	else
		fDisplay->SetCancelLabel(label);
}

void
BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
	fHideWhenDone = hideWhenDone;
}

void
BFilePanel::SetPanelDirectory(const BEntry* entry)
{
	if (entry == nullptr)
		return;
	BPath path(entry);
	if (path.InitCheck() == B_OK)
		SetPanelDirectory(path.Path());
}

// The overloads form a chain: directory to entry, entry or ref to path, and the path version does
// the work. A step that fails ends the chain quietly and the shown folder stays.
void
BFilePanel::SetPanelDirectory(const BDirectory* directory)
{
	if (directory == nullptr)
		return;
	BEntry entry;
	if (directory->GetEntry(&entry) == B_OK)
		SetPanelDirectory(&entry);
}

void
BFilePanel::SetPanelDirectory(const entry_ref* ref)
{
	if (ref == nullptr)
		return;
	BPath path(ref);
	if (path.InitCheck() == B_OK)
		SetPanelDirectory(path.Path());
}

void
BFilePanel::SetPanelDirectory(const char* path)
{
	if (path == nullptr || path[0] == '\0')
		return;
	// A folder that does not exist leaves the panel where it is.
	struct stat st;
	if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode))
		return;
	// Normalising turns a path such as /data/./a/../b into /data/b. If that fails, the path is
	// used as given, as it is known to be a folder.
	BPath normalized(path, nullptr, true);
	fDisplay->SetDirectory(normalized.InitCheck() == B_OK ? normalized.Path() : path);
}

void
BFilePanel::Refresh()
{
	fDisplay->Refresh();
}

void
BFilePanel::Rewind()
{
	fSelectionIndex = 0;
}

status_t
BFilePanel::GetNextSelectedRef(entry_ref* ref)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fSelectionIndex >= fSelection.size())
		return B_ENTRY_NOT_FOUND;
	*ref = fSelection[fSelectionIndex++];
	return B_OK;
}

// Only the filter is asked here; the kind of entry is checked by vn_Choose(). The filter gets the
// lstat() data, so for a link it sees the link itself. Node and type are passed as NULL when they
// cannot be had, and a filter must cope with that.
bool
BFilePanel::vn_Accepts(const char* path)
{
	if (fFilter == nullptr)
		return true;
	entry_ref ref;
	if (get_ref_for_path(path, &ref) != B_OK)
		return false;
	struct stat st;
	if (lstat(path, &st) != 0)
		return false;
	BNode node(path);
	char type[B_MIME_TYPE_LENGTH] = "";
	if (BNodeInfo::GetTypeForPath(path, type) != B_OK)
		type[0] = '\0';
	return fFilter->Filter(
	    &ref, node.InitCheck() == B_OK ? &node : nullptr, &st, type[0] != '\0' ? type : nullptr);
}

bool
BFilePanel::vn_Choose(const std::vector<std::string>& paths, std::string* why)
{
	std::string reason;
	if (fMode != B_OPEN_PANEL)
		reason = "not an open panel";
	else if (paths.empty())
		reason = "nothing chosen";
	else if (paths.size() > 1 && !fMultiple)
		reason = "the panel allows one entry only";

	std::vector<entry_ref> refs;
	// An empty reason means all is well so far, so the loop ends at the first refused entry. A
	// choice is taken whole or not at all: one bad path among five leaves the previous selection
	// and sends nothing.
	for (size_t i = 0; reason.empty() && i < paths.size(); i++) {
		const char* path = paths[i].c_str();
		uint32 flavor = FlavorOf(path, fNodeFlavors);
		entry_ref ref;
		if (flavor == 0 || get_ref_for_path(path, &ref) != B_OK)
			reason = "'" + paths[i] + "' does not exist";
		else if ((flavor & fNodeFlavors) == 0)
			reason = "'" + paths[i] + "' is not a kind of entry the panel opens";
		else if (!vn_Accepts(path))
			reason = "'" + paths[i] + "' is not listed by the panel's filter";
		else
			refs.push_back(ref);
	}
	if (!reason.empty()) {
		if (why != nullptr)
			*why = reason;
		return false;
	}

	// Stored and rewound before the hook runs, so that an override of SelectionChanged() can
	// already read the new choice with GetNextSelectedRef().
	fSelection = refs;
	fSelectionIndex = 0;
	SelectionChanged();
	// Works on a copy, because adding refs to fMessage itself would make them pile up from one
	// choice to the next.
	BMessage message(fMessage != nullptr ? *fMessage : BMessage(B_REFS_RECEIVED));
	for (const entry_ref& ref : refs)
		message.AddRef("refs", &ref);
	SendMessage(&fTarget, &message);
	// Comes after the message, so the target first gets the choice and then the B_CANCEL from
	// _Done().
	if (fHideWhenDone)
		_Done();
	return true;
}

void
BFilePanel::vn_SplitTyped(
    const std::string& shown, const std::string& typed, std::string* folder, std::string* name)
{
	// With /data shown, "docs/a.txt" gives folder /data/docs and name a.txt, while plain "a.txt"
	// stays in /data. "docs/" gives an empty name, which vn_ChooseSave() refuses.
	size_t slash = typed.rfind('/');
	std::string where;
	if (slash == std::string::npos) {
		*folder = shown;
		*name = typed;
		return;
	}
	where = typed.substr(0, slash);
	*name = typed.substr(slash + 1);
	if (typed.compare(0, 2, "~/") == 0) {
		const char* home = getenv("HOME");
		where = std::string(home != nullptr ? home : "") + where.substr(1);
	} else if (typed[0] != '/') {
		where = shown + "/" + where;
	}
	// Reached for "/a.txt", where nothing stands before the only slash: the folder meant is the
	// root.
	if (where.empty())
		where = "/";
	// A clean absolute form, so the folder sent is the one the user meant.
	BPath clean(where.c_str(), nullptr, true);
	*folder = clean.InitCheck() == B_OK ? clean.Path() : where;
}

bool
BFilePanel::vn_ChooseSave(const std::string& folder, const std::string& name, std::string* why)
{
	std::string reason;
	struct stat st;
	entry_ref folderRef;
	// The tests run in order and stop at the first failure, so st is read only after stat() filled
	// it. The length limit leaves room for the terminating zero.
	if (fMode != B_SAVE_PANEL)
		reason = "not a save panel";
	else if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
	    || name.size() >= B_FILE_NAME_LENGTH)
		reason = "'" + name + "' is not a valid file name";
	else if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)
	    || get_ref_for_path(folder.c_str(), &folderRef) != B_OK)
		reason = "'" + folder + "' is not a folder";
	if (!reason.empty()) {
		if (why != nullptr)
			*why = reason;
		return false;
	}

	entry_ref chosen = folderRef;
	BPath folderPath(&folderRef);
	BPath full(folderPath.Path(), name.c_str());
	// The file need not exist yet. Its ref is kept for GetNextSelectedRef(), while the message
	// carries folder and name separately.
	if (full.InitCheck() == B_OK && get_ref_for_path(full.Path(), &chosen) == B_OK) {
		fSelection.assign(1, chosen);
		fSelectionIndex = 0;
	}
	BMessage message(fMessage != nullptr ? *fMessage : BMessage(B_SAVE_REQUESTED));
	message.AddRef("directory", &folderRef);
	message.AddString("name", name.c_str());
	SendMessage(&fTarget, &message);
	if (fHideWhenDone)
		_Done();
	return true;
}

void
BFilePanel::vn_WindowGone()
{
	// Someone else quit the panel's window: the panel goes on without one.
	fWindow = nullptr;
	ForgetShowing(this);
}

void
BFilePanel::vn_Cancel()
{
	_Done();
}

std::vector<std::string>
BFilePanel::vn_ListedNames() const
{
	return fDisplay->ListedNames();
}

std::vector<BFilePanel*>
BFilePanel::vn_ShowingPanels()
{
	return sShowing;
}

void
BFilePanel::_Done()
{
	// The panel closes: it hides and tells its target, as the platform's
	// panels do, with the code of the message it would have sent.
	Hide();
	// Called after hiding, so an override already finds IsShowing() false.
	WasHidden();
	BMessage cancel(B_CANCEL);
	uint32 oldWhat = fMessage != nullptr
	    ? fMessage->what
	    : uint32(fMode == B_OPEN_PANEL ? B_REFS_RECEIVED : B_SAVE_REQUESTED);
	cancel.AddInt32("old_what", int32(oldWhat));
	// Goes straight to the messenger and not through the virtual SendMessage(), so a subclass that
	// adds fields to its choices does not meet the cancel message there.
	if (fTarget.IsValid())
		fTarget.SendMessage(&cancel);
}

void
BFilePanel::_Layout()
{
	// The menu bar shows only when something was put into it.
	if (fWindow == nullptr)
		return;
	BMenuBar* menuBar = dynamic_cast<BMenuBar*>(fWindow->FindView("MenuBar"));
	float top = 0;
	if (menuBar != nullptr) {
		// The hidden state is tested before each change because Show() and Hide() nest. With items
		// and a bar ending at 18, the display starts at 19; without items it starts at 0.
		if (menuBar->CountItems() > 0) {
			if (menuBar->IsHidden())
				menuBar->Show();
			top = menuBar->Frame().bottom + 1;
		} else if (!menuBar->IsHidden())
			menuBar->Hide();
	}
	fDisplay->Attach(top);
}
