#pragma once

// BMenuItem: one choice of a menu. It carries a label, an optional message
// (it is an invoker), an optional command-key shortcut and optionally a
// submenu, which it then owns and opens instead of being invoked. Its menu
// draws it and decides when it is chosen; Invoke() sends the message to the
// item's target, or to the window of the menu (the menu bar's or menu
// field's window) when no target was set. Used from the window's thread.

#include <string>

#include <Invoker.h>
#include <Rect.h>

class BMenu;
class BView;

class BMenuItem : public BInvoker {
public:
	/// The item owns message; shortcut 0 means none, modifiers add to the command key.
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	/// An item that opens submenu (which it owns); its label is the submenu's name.
	explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
	virtual ~BMenuItem();

	virtual void SetLabel(const char* label);
	const char* Label() const;
	/// Enables or disables the item (for a submenu item: the submenu).
	virtual void SetEnabled(bool enabled);
	/// Whether the item can be chosen: its own state, its submenu's and its menu's.
	bool IsEnabled() const;
	virtual void SetMarked(bool marked);
	bool IsMarked() const;
	/// The character drawn underlined in the label (0: none).
	virtual void SetTrigger(char trigger);
	char Trigger() const;
	virtual void SetShortcut(char shortcut, uint32 modifiers);
	/// The shortcut character; modifiers (if given) receives its modifiers (with the command key).
	char Shortcut(uint32* modifiers = nullptr) const;

	BMenu* Submenu() const;
	/// The menu that holds the item, or NULL.
	BMenu* Menu() const;
	/// The item's rectangle in its menu's coordinates.
	BRect Frame() const;

	/// Sends the message (or message) with "when", "source" and "index" added.
	status_t Invoke(BMessage* message = nullptr) override;

	// Drawing hooks, called by the menu with its view locked.
	virtual void GetContentSize(float* width, float* height);
	virtual void DrawContent();
	virtual void Draw();
	virtual void Highlight(bool highlighted);
	bool IsSelected() const;
	/// Where content drawing starts (in the menu's coordinates).
	BPoint ContentLocation() const;

	// Platform layer internals.
	void
	vn_SetMenu(BMenu* menu)
	{
		fSuper = menu;
	}
	void
	vn_SetFrame(BRect frame)
	{
		fFrame = frame;
	}
	void
	vn_SetSelected(bool selected)
	{
		fSelected = selected;
	}
	/// The full width the item needs in a column menu (content, mark, shortcut, arrow).
	float vn_Width();

private:
	friend class BMenu;

	std::string fLabel;
	BMenu* fSubmenu;
	BMenu* fSuper;
	BRect fFrame;
	char fShortcut;
	uint32 fModifiers;
	char fTrigger;
	bool fMarked;
	bool fEnabled;
	bool fSelected;
};
