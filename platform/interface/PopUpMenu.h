#pragma once

// BPopUpMenu: a menu shown at a point on request (Go) or as the menu of a
// menu field. A synchronous Go() runs the event loop nested until the menu
// closes: the looper that called it receives no messages meanwhile (they
// wait), every other window keeps working. An asynchronous Go() returns at
// once; the chosen item is then invoked, and the menu deletes itself after
// closing when SetAsyncAutoDestruct(true) was called.

#include <atomic>

#include <Menu.h>

class BPopUpMenu : public BMenu {
public:
	BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
	    menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BPopUpMenu();

	/// Shows the menu with its top left corner at where (screen coordinates).
	/// Synchronous: returns the chosen item (NULL when none), invoking it when
	/// deliversMessage. Asynchronous: returns NULL at once and invokes the
	/// item when it is chosen. An empty menu opens only with openAnyway.
	BMenuItem* Go(
	    BPoint where, bool deliversMessage = false, bool openAnyway = false, bool async = false);
	BMenuItem* Go(
	    BPoint where, bool deliversMessage, bool openAnyway, BRect clickToOpen, bool async = false);
	void SetAsyncAutoDestruct(bool on);
	bool AsyncAutoDestruct() const;

	void vn_Deliver(BMenuItem* item) override;
	void vn_SessionEnded() override;

private:
	void _Finished();

	BMenuItem* fChosen;
	bool fAutoDestruct;
	bool fDelivers;
	bool fAsync;
	bool fGoing;
	std::atomic<bool> fDone;
};
