#pragma once

#include <functional>

#include <LinkList.h>

#include "GroupContext.h"

class BMessage;

/// The group every new project starts with, and the one older projects also had.
extern const char* const kTypicalGroup;
extern const char* const kOptionalGroup;

/// Field names of the "groups" configuration message.
extern const char* const kGroupNameField;
extern const char* const kGroupDescriptionField;

/// Error texts of the checks before a build.
extern const char* const kNoGroupsError;
extern const char* const kFirstGroupEmptyError;

/// Outcome of GroupContextList::CheckBeforeBuild.
enum group_check_result { kGroupsReady = 0, kNoGroups, kFirstGroupEmpty };

// The project's install groups in order; the first one is the group the
// installer selects by default. Owns its groups. Written to and read from the
// "groups" configuration message as pairs of "group_name" and
// "group_description" strings in list order. Uids are unique in the list:
// a new one is one above the highest in use (never below the count), so a
// list read from a document is numbered 0, 1, 2, ...
class GroupContextList : public LinkList<GroupContext> {
public:
	GroupContextList();
	~GroupContextList() override;

	/// Appends a name and a description string per group to message.
	status_t Write(BMessage& message);
	/// Replaces the list by the groups of message, numbered from 0.
	void Read(const BMessage& message);

	/// The first group with uid (the cursor stays on it), or NULL.
	GroupContext* FindContext(const int32& uid);
	/// Removes and deletes the first group with uid, if any.
	void RemoveContext(const int32& uid);
	/// An identifier no group of the list holds.
	int32 NextUid();
	/// Whether a group of that name (exact) exists.
	bool HasGroup(const char* name);
	/// Appends a group of that name unless one exists; true in both cases.
	bool Add(const char* name);
	/// Renames the group with uid; false when there is none or the name is taken by another group.
	bool RenameContext(const int32& uid, const char* name);

	/// A new project's groups: only "Typical".
	void SetDefault();
	/// For a document without groups: adds "Typical" and "Optional" when missing.
	void AddDefaultGroups();

	/// The checks the main window makes before a build; countInGroup gives
	/// the number of top-level files belonging to a group name. error
	/// receives the text to show (NULL when the groups are ready).
	group_check_result CheckBeforeBuild(
	    const std::function<int32(const char*)>& countInGroup, const char** error = NULL);

	void PrintToStream();
};
