/*
 * Keeps the install groups in a linked list and moves them to and from a message as two parallel
 * string fields, where the same index in both belongs to one group. The lookup by uid moves the
 * list's shared cursor and removal acts on it, while the other walks here follow the nodes and
 * leave the cursor alone. A new group gets its uid from the current contents just before it is
 * inserted, so that order matters.
 */
#include "GroupContextList.h"

#include <Message.h>

const char* const kTypicalGroup = "Typical";
const char* const kOptionalGroup = "Optional";

const char* const kGroupNameField = "group_name";
const char* const kGroupDescriptionField = "group_description";

const char* const kNoGroupsError
    = "At least one group needs to be defined. Please do so before creating installer.";
const char* const kFirstGroupEmptyError
    = "The first group needs to have at least one file selected. The first group is the "
      "default group to be selected in the installer. Please select a file for the first "
      "group or re-order the groups.";

GroupContextList::GroupContextList() { }

GroupContextList::~GroupContextList() { }

status_t GroupContextList::Write(BMessage& message)
{
	for (Node* node = fFirst; node != NULL; node = node->Next()) {
		GroupContext* group = node->Element();
		// A description is added even when it is empty; skipping one would shift the later
		// descriptions onto the wrong names.
		status_t status = message.AddString(kGroupNameField, (const char*)group->Name());
		if (status == B_OK)
			status = message.AddString(kGroupDescriptionField, (const char*)group->Description());
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

void GroupContextList::Read(const BMessage& message)
{
	Clear();
	for (int32 index = 0; message.HasString(kGroupNameField, index); index++) {
		const char* name = NULL;
		if (message.FindString(kGroupNameField, index, &name) != B_OK)
			break;
		const char* description = NULL;
		if (message.FindString(kGroupDescriptionField, index, &description) != B_OK)
			description = "";
		GroupContext* group = new GroupContext(name);
		// The uid is taken while the group is still outside the list. With groups 0 and 1 present
		// the third gets 2; inserted first, it would raise the count to 3 and get 3.
		group->SetUid(NextUid());
		group->SetDescription(description);
		Insert(group);
	}
}

GroupContext* GroupContextList::FindContext(const int32& uid)
{
	for (GroupContext* group = First(); group != NULL; group = Next()) {
		if (group->Uid() == uid)
			return group;
	}
	return NULL;
}

void GroupContextList::RemoveContext(const int32& uid)
{
	// FindContext leaves the cursor on the match and Remove acts on the element under it, so
	// nothing may move the cursor between the two.
	if (FindContext(uid) != NULL)
		Remove();
}

int32 GroupContextList::NextUid()
{
	// One above the highest identifier in use, and never below the count,
	// so that a list numbered 0 ... n-1 gets n and no identifier of a group
	// still in the list is ever handed out again.
	int32 next = fCount;
	for (Node* node = fFirst; node != NULL; node = node->Next()) {
		// With uids 0 and 5 the count gives 2, 0 is passed over and 5 raises the result to 6. The
		// INT32_MAX test keeps uid + 1 from overflowing.
		int32 uid = node->Element()->Uid();
		if (uid >= next && uid < INT32_MAX)
			next = uid + 1;
	}
	return next;
}

bool GroupContextList::HasGroup(const char* name)
{
	for (Node* node = fFirst; node != NULL; node = node->Next()) {
		if (node->Element()->Name() == name)
			return true;
	}
	return false;
}

bool GroupContextList::Add(const char* name)
{
	if (name == NULL)
		return false;
	// An existing group counts as success and keeps its uid, description and place.
	if (HasGroup(name))
		return true;
	GroupContext* group = new GroupContext(name);
	group->SetUid(NextUid());
	return Insert(group);
}

bool GroupContextList::RenameContext(const int32& uid, const char* name)
{
	if (name == NULL)
		return false;
	GroupContext* group = FindContext(uid);
	if (group == NULL)
		return false;
	// Files name their groups, so two groups may not share a name.
	for (Node* node = fFirst; node != NULL; node = node->Next()) {
		// The group itself is passed over, so giving it the name it already has succeeds.
		if (node->Element() != group && node->Element()->Name() == name)
			return false;
	}
	group->SetName(name);
	return true;
}

void GroupContextList::SetDefault()
{
	Clear();
	Add(kTypicalGroup);
}

void GroupContextList::AddDefaultGroups()
{
	Add(kTypicalGroup);
	Add(kOptionalGroup);
}

group_check_result GroupContextList::CheckBeforeBuild(
    const std::function<int32(const char*)>& countInGroup, const char** error)
{
	group_check_result result = kGroupsReady;
	// The empty list is ruled out first because the next test reads through fFirst.
	if (fFirst == NULL)
		result = kNoGroups;
	else if (countInGroup((const char*)fFirst->Element()->Name()) == 0)
		result = kFirstGroupEmpty;
	if (error != NULL) {
		*error = result == kNoGroups ? kNoGroupsError
		                             : (result == kFirstGroupEmpty ? kFirstGroupEmptyError : NULL);
	}
	return result;
}

void GroupContextList::PrintToStream()
{
	for (Node* node = fFirst; node != NULL; node = node->Next())
		node->Element()->PrintToStream();
}
