#pragma once

// Internals shared by the menus, the alerts and their test hooks: the queued
// answers a test gives before an alert or a pop-up shows, the record of the
// alerts shown, and how long a synchronous alert or pop-up waits for a test
// to answer before the test run is failed.

#include <functional>
#include <string>
#include <vector>

#include <SupportDefs.h>

class BAlert;
class BMenu;
class BMenuItem;

class BWindow;

namespace vn_gui {

/// The window whose handler is running now (the newest locked one that is
/// not a menu's): a pop-up's items without a target send to it, and an
/// alert belongs to it.
BWindow* CallingWindow();

/// Takes the next queued pop-up answer (a label path; empty: cancel); false when none.
bool TakePopUpAnswer(std::vector<std::string>* path);
/// Takes the next queued alert answer; false when none.
bool TakeAlertAnswer(int32* buttonIndex);

/// How long a synchronous alert or pop-up waits without an answer before
/// the run is stopped: on the offscreen display (tests) nobody can click,
/// so VARNOOK_TEST_ANSWER_TIMEOUT seconds (default 10); elsewhere forever.
bigtime_t UnansweredTimeout();
/// Reports a synchronous alert or pop-up nobody answered and stops the
/// program (a test run must fail, not hang).
[[noreturn]] void FailUnanswered(const char* what, const std::string& text);

/// Follows a label path through menu and its submenus; NULL when a label
/// is missing (error then says which).
BMenuItem* ResolveMenuPath(BMenu* menu, const std::vector<std::string>& path, std::string* error);

/// Records a shown alert; returns its record number.
int32 RecordAlert(int32 type, const std::string& title, const std::string& text,
    const std::vector<std::string>& buttons);
void RecordAlertAnswer(int32 record, int32 buttonIndex);

/// Calls the test's alert-shown callback (if any) for a shown alert that has drawn.
void NotifyAlertShown(BAlert* alert);

/// The alerts on screen now (the last one shown last).
void AlertShown(BAlert* alert);
void AlertGone(BAlert* alert);

} // namespace vn_gui
