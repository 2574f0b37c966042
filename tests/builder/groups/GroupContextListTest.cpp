/*
 * Exercises an ordered list of install groups: numbering, unique names, lookup, renaming, removal,
 * storage in a BMessage and the checks made ahead of a build. Two helpers walk the list with First
 * and Next and copy it into plain values, so that whole lists can be compared at once. Uids stay
 * with their groups while a list is edited, but reading a list from a message numbers the groups
 * afresh from 0 in list order.
 */
#include <GroupContextList.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <Message.h>
#include <gtest/gtest.h>

namespace {

// A copy of one group that owns its strings, so it stays usable when the list changes later. The
// defaulted comparison covers the three fields.
struct Group {
	std::string name;
	int32 uid;
	std::string description;
	bool operator==(const Group&) const = default;
};

std::vector<Group> Groups(GroupContextList& list)
{
	std::vector<Group> groups;
	for (GroupContext* group = list.First(); group != NULL; group = list.Next()) {
		groups.push_back(
		    { (const char*)group->Name(), group->Uid(), (const char*)group->Description() });
	}
	return groups;
}

std::vector<int32> Uids(GroupContextList& list)
{
	std::vector<int32> uids;
	for (const Group& group : Groups(list))
		uids.push_back(group.uid);
	return uids;
}

} // namespace

TEST(GroupContext, EqualityIsByExactNameAndAssignmentCopiesAll)
{
	GroupContext typical("Typical");
	typical.SetUid(4);
	typical.SetDescription("Everything most people need");
	GroupContext other("Typical");
	EXPECT_TRUE(typical == other);
	EXPECT_FALSE(typical == GroupContext("typical"));

	GroupContext copy;
	copy = typical;
	EXPECT_STREQ(copy.Name(), "Typical");
	EXPECT_EQ(copy.Uid(), 4);
	EXPECT_STREQ(copy.Description(), "Everything most people need");
	// Assigned to itself (through a reference) it stays as it was.
	GroupContext& same = copy;
	copy = same;
	EXPECT_STREQ(copy.Name(), "Typical");
}

TEST(GroupContextList, AddNumbersGroupsAndKeepsNamesUnique)
{
	GroupContextList list;
	EXPECT_TRUE(list.Add("Typical"));
	EXPECT_TRUE(list.Add("Optional"));
	// Adding a name that is already there returns true but adds no second group, so true means the
	// name is present, not that the list grew.
	EXPECT_TRUE(list.Add("Typical"));
	EXPECT_FALSE(list.Add(NULL));
	EXPECT_EQ(Groups(list), (std::vector<Group> { { "Typical", 0, "" }, { "Optional", 1, "" } }));
	EXPECT_TRUE(list.HasGroup("Typical"));
	EXPECT_FALSE(list.HasGroup("typical"));
	EXPECT_FALSE(list.HasGroup(NULL));
}

TEST(GroupContextList, UidsAreNeverSharedAfterRemovals)
{
	GroupContextList list;
	for (const char* name : { "a", "b", "c", "d" })
		list.Add(name);
	// Groups a to d hold uids 0 to 3. With uid 1 gone, e gets 4: the list size, 3, would clash
	// with d. With uid 0 gone as well, f gets 5.
	list.RemoveContext(1);
	list.Add("e");
	list.RemoveContext(0);
	list.Add("f");
	std::vector<int32> uids = Uids(list);
	EXPECT_EQ(uids, (std::vector<int32> { 2, 3, 4, 5 }));
	// Whatever was removed, a new uid belongs to no group of the list.
	for (int round = 0; round < 5; round++) {
		// This takes out the second group in list order, whatever its uid; in the first round that
		// is uid 3. The next uid is looked up before the new group is added, while no group may
		// hold it.
		list.RemoveContext(Uids(list)[1]);
		int32 next = list.NextUid();
		EXPECT_EQ(list.FindContext(next), nullptr);
		list.Add(("g" + std::to_string(round)).c_str());
	}
	uids = Uids(list);
	std::sort(uids.begin(), uids.end());
	// std::unique finds only neighbouring duplicates, hence the sort. Getting the end back means
	// that there were none.
	EXPECT_EQ(std::unique(uids.begin(), uids.end()), uids.end());
}

TEST(GroupContextList, FindRenameAndRemoveByUid)
{
	GroupContextList list;
	for (const char* name : { "Typical", "Optional", "Docs" })
		list.Add(name);
	GroupContext* optional = list.FindContext(1);
	ASSERT_NE(optional, nullptr);
	EXPECT_STREQ(optional->Name(), "Optional");
	// A successful lookup also moves the list's cursor to the group it found.
	EXPECT_EQ(list.CursorIndex(), 1);
	EXPECT_EQ(list.FindContext(7), nullptr);

	// A name held by another group is refused, while a group may be given the name it already has.
	// An unknown uid or a NULL name fails too.
	EXPECT_TRUE(list.RenameContext(1, "Extras"));
	EXPECT_FALSE(list.RenameContext(1, "Docs"));
	EXPECT_TRUE(list.RenameContext(1, "Extras"));
	EXPECT_FALSE(list.RenameContext(9, "Nine"));
	EXPECT_FALSE(list.RenameContext(1, NULL));

	list.RemoveContext(7);
	EXPECT_EQ(list.Size(), 3);
	list.RemoveContext(1);
	EXPECT_EQ(Groups(list), (std::vector<Group> { { "Typical", 0, "" }, { "Docs", 2, "" } }));
}

TEST(GroupContextList, MessageRoundTrip)
{
	GroupContextList list;
	list.Add("Typical");
	list.Add("Optional");
	list.Add("Sources");
	// After this removal and the next Add the uids are 0, 2 and 3, so the second "Optional" is
	// reached as uid 3 below. Reading the message back turns them into 0, 1 and 2.
	list.RemoveContext(1);
	list.Add("Optional");
	list.FindContext(0)->SetDescription("The usual files");
	// A lone 0xE9 byte is not valid UTF-8; it has to come back unchanged.
	list.FindContext(3)->SetDescription("Extras \xE9");

	BMessage groups('grps');
	ASSERT_EQ(list.Write(groups), B_OK);
	GroupContextList read;
	// Read replaces the content of the list, so this group must be gone afterwards.
	read.Add("stale");
	read.Read(groups);
	EXPECT_EQ(Groups(read),
	    (std::vector<Group> { { "Typical", 0, "The usual files" }, { "Sources", 1, "" },
	        { "Optional", 2, "Extras \xE9" } }));
	EXPECT_EQ(read.NextUid(), 3);
}

TEST(GroupContextList, MissingDescriptionsAreEmpty)
{
	BMessage groups;
	groups.AddString("group_name", "Typical");
	groups.AddString("group_name", "Optional");
	// Names and descriptions are matched by index. The second name has no description at its index
	// and gets an empty one.
	groups.AddString("group_description", "Only the first one");
	GroupContextList list;
	list.Read(groups);
	EXPECT_EQ(Groups(list),
	    (std::vector<Group> { { "Typical", 0, "Only the first one" }, { "Optional", 1, "" } }));

	list.Read(BMessage());
	EXPECT_EQ(list.Size(), 0);
}

TEST(GroupContextList, DefaultGroups)
{
	GroupContextList list;
	list.SetDefault();
	EXPECT_EQ(Groups(list), (std::vector<Group> { { "Typical", 0, "" } }));

	// A document without groups keeps what it has and gains the two defaults.
	GroupContextList loaded;
	loaded.Add("Optional");
	loaded.AddDefaultGroups();
	EXPECT_EQ(Groups(loaded), (std::vector<Group> { { "Optional", 0, "" }, { "Typical", 1, "" } }));
}

TEST(GroupContextList, ChecksBeforeABuild)
{
	std::map<std::string, int32> files;
	// Indexing the map creates a count of 0 for a name it does not hold, so a group counts as
	// empty until a test sets its number.
	auto countInGroup = [&](const char* name) { return files[name]; };
	const char* error = "unset";

	GroupContextList list;
	EXPECT_EQ(list.CheckBeforeBuild(countInGroup, &error), kNoGroups);
	EXPECT_STREQ(
	    error, "At least one group needs to be defined. Please do so before creating installer.");

	list.Add("Typical");
	list.Add("Optional");
	// Three files in the second group do not help, because the check looks at the first one.
	// Further down the counts are swapped round, and an empty second group is accepted.
	files["Optional"] = 3;
	EXPECT_EQ(list.CheckBeforeBuild(countInGroup, &error), kFirstGroupEmpty);
	EXPECT_STREQ(error,
	    "The first group needs to have at least one file selected. The first group is the "
	    "default group to be selected in the installer. Please select a file for the first "
	    "group or re-order the groups.");

	files["Typical"] = 1;
	files["Optional"] = 0;
	EXPECT_EQ(list.CheckBeforeBuild(countInGroup, &error), kGroupsReady);
	// Success resets the pointer to null, so a message from an earlier failure does not linger.
	// The error argument may also be left out.
	EXPECT_EQ(error, nullptr);
	EXPECT_EQ(list.CheckBeforeBuild(countInGroup), kGroupsReady);
}
