// The file panel members of the test hooks. Each acts on the most recently
// shown panel that still shows and goes through the panel's display side,
// so a choice made here takes the path of a choice made by the user.

#include <cstdio>

#include <QAbstractItemView>
#include <QApplication>

#include <FilePanel.h>
#include <TestHooks.h>

#include "QtFilePanel.h"

namespace vn_gui {

namespace {

	std::string sRefusal;

	BFilePanel*
	ShowingPanel(int mode)
	{
		std::vector<BFilePanel*> panels = BFilePanel::vn_ShowingPanels();
		for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
			if (mode < 0 || (*it)->PanelMode() == mode)
				return *it;
		}
		return nullptr;
	}

	bool
	Refuse(const std::string& why)
	{
		sRefusal = why;
		fprintf(stderr, "file panel hook: %s\n", why.c_str());
		return false;
	}

} // namespace

void
RegisterFilePanelHooks()
{
	static bool sRegistered = false;
	if (sRegistered)
		return;
	sRegistered = true;
	vn_test::Hooks& hooks = vn_test::RegisteredHooks();
	hooks.chooseInOpenPanel = [](const std::vector<std::string>& paths) {
		sRefusal.clear();
		BFilePanel* panel = ShowingPanel(B_OPEN_PANEL);
		if (panel == nullptr)
			return Refuse("no open panel is showing");
		std::string why;
		if (!panel->vn_Display()->Confirm(paths, &why))
			return Refuse(why);
		return true;
	};
	hooks.chooseInSavePanel = [](const std::string& folder, const std::string& name) {
		sRefusal.clear();
		BFilePanel* panel = ShowingPanel(B_SAVE_PANEL);
		if (panel == nullptr)
			return Refuse("no save panel is showing");
		std::string why;
		if (!panel->vn_Display()->ConfirmSave(folder, name, &why))
			return Refuse(why);
		return true;
	};
	hooks.cancelPanel = []() {
		sRefusal.clear();
		BFilePanel* panel = ShowingPanel(-1);
		if (panel == nullptr)
			return Refuse("no file panel is showing");
		panel->vn_Display()->Cancel();
		return true;
	};
	hooks.panelEntries = []() {
		BFilePanel* panel = ShowingPanel(-1);
		return panel != nullptr ? panel->vn_ListedNames() : std::vector<std::string>();
	};
	hooks.panelRefusal = []() { return sRefusal; };
	hooks.typeInPanel = [](const std::string& text, bool confirm) {
		sRefusal.clear();
		BFilePanel* panel = ShowingPanel(-1);
		if (panel == nullptr)
			return Refuse("no file panel is showing");
		return panel->vn_Display()->TypeName(text, confirm);
	};
	hooks.panelCompletionShown = []() {
		// The completion list is a pop-up window of its own, and stays one
		// whether or not its panel still shows.
		for (QWidget* widget : QApplication::topLevelWidgets()) {
			if (widget->isVisible() && (widget->windowFlags() & Qt::Popup) == Qt::Popup
			    && qobject_cast<QAbstractItemView*>(widget) != nullptr)
				return true;
		}
		return false;
	};
	hooks.savePanelImage = [](const char* path) {
		BFilePanel* panel = ShowingPanel(-1);
		return panel != nullptr && panel->vn_Display()->SaveImage(path);
	};
}

} // namespace vn_gui

namespace vn_test {

bool
CancelPanel()
{
	return RegisteredHooks().cancelPanel && RegisteredHooks().cancelPanel();
}

std::vector<std::string>
PanelEntries()
{
	if (RegisteredHooks().panelEntries)
		return RegisteredHooks().panelEntries();
	return std::vector<std::string>();
}

std::string
PanelRefusal()
{
	if (RegisteredHooks().panelRefusal)
		return RegisteredHooks().panelRefusal();
	return std::string();
}

bool
TypeInPanel(const std::string& text, bool confirm)
{
	return RegisteredHooks().typeInPanel && RegisteredHooks().typeInPanel(text, confirm);
}

bool
PanelCompletionShown()
{
	return RegisteredHooks().panelCompletionShown && RegisteredHooks().panelCompletionShown();
}

bool
SavePanelImage(const char* path)
{
	return RegisteredHooks().savePanelImage && RegisteredHooks().savePanelImage(path);
}

} // namespace vn_test
