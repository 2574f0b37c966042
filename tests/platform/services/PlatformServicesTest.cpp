// What the program relies on from the platform's message container, its
// resource and attribute stores, its message loops, standard folders, file
// types and change notices, checked as the program uses them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <DataIO.h>
#include <Entry.h>
#include <File.h>
#include <FindDirectory.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <Node.h>
#include <NodeInfo.h>
#include <NodeMonitor.h>
#include <Path.h>
#include <Resources.h>

#include "TestEnvironment.h"

namespace {

using namespace std::chrono_literals;

std::string
StringAt(const BMessage& message, const char* name, int32 index)
{
	const char* text = nullptr;
	return message.FindString(name, index, &text) == B_OK ? std::string(text) : std::string("<none>");
}

/// A looper that records the opcodes of change notices and the values it is sent.
class Recorder : public BLooper {
public:
	Recorder() :
	    BLooper("recorder")
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		// The defaults -1 and 0 only stand in when a field is missing. As the values sent below
		// run from 0 to 4, a lost "value" field shows up as -1 and fails the comparison.
		if (message->what == B_NODE_MONITOR)
			opcodes.push_back(message->GetInt32("opcode", 0));
		else if (message->what == 'VALU')
			values.push_back(message->GetInt32("value", -1));
		else
			BLooper::MessageReceived(message);
	}
	// Both lists are filled on the looper's own thread, so the test reads them only between Lock()
	// and Unlock().
	std::vector<int32> opcodes;
	std::vector<int32> values;
};

// Polls up to 300 times with a pause of 10 ms, so it gives up after roughly three seconds. It
// takes no lock itself; a condition that looks at the recorder has to lock and unlock it on each
// call, or the looper could never handle the message being waited for.
bool
eventually(const std::function<bool()>& condition)
{
	for (int i = 0; i < 300; i++) {
		if (condition())
			return true;
		std::this_thread::sleep_for(10ms);
	}
	return false;
}

} // namespace

TEST(PlatformServices, MessagesKeepOrderNestAndFlattenToExactlyOneMessage)
{
	BMessage message('CONF');
	for (const char* name : { "one", "two", "three" })
		message.AddString("item", name);
	message.AddInt8("i8", 8);
	message.AddInt32("i32", -32);
	// A value of 2 to the power 40 does not fit in 32 bits, so storage that narrowed it would be
	// noticed after the round trip.
	message.AddInt64("i64", int64(1) << 40);
	message.AddBool("flag", true);
	// 1.5 and 2.25 have exact binary forms, which is why the checks after unflattening can compare
	// them for plain equality.
	message.AddFloat("f", 1.5f);
	message.AddDouble("d", 2.25);
	entry_ref ref;
	get_ref_for_path("/tmp", &ref);
	message.AddRef("refs", &ref);
	BMessage inner('INNR');
	BMessage innermost('DEEP');
	// The messages are filled from the inside out, so each one is complete before it is added to
	// the one around it.
	innermost.AddString("leaf", "deep");
	inner.AddMessage("down", &innermost);
	message.AddMessage("nested", &inner);

	// Values of one name keep their order; a missing field or index fails alone.
	EXPECT_EQ(StringAt(message, "item", 2), "three");
	// The pointer starts at a known text so that the failed lookup at index 3, one past the last
	// item, can be shown to leave the caller's variable alone.
	const char* text = "unchanged";
	EXPECT_NE(message.FindString("item", 3, &text), B_OK);
	EXPECT_STREQ(text, "unchanged");
	EXPECT_NE(message.FindString("missing", &text), B_OK);
	EXPECT_FALSE(message.HasInt32("missing"));
	// Without an index the replacement applies to index 0 only: "one" becomes "first" while "two"
	// stays at index 1.
	EXPECT_EQ(message.ReplaceString("item", "first"), B_OK);
	EXPECT_EQ(StringAt(message, "item", 0), "first");
	EXPECT_EQ(StringAt(message, "item", 1), "two");

	// The flattened form holds the message and nothing else; a reader stops at its end.
	std::string flat;
	ASSERT_EQ(message.Flatten(&flat), B_OK);
	EXPECT_EQ(ssize_t(flat.size()), message.FlattenedSize());
	// The extra bytes make overreading visible: a reader that took everything on offer would leave
	// the position past flat.size().
	std::string stream = flat + "trailing bytes that are not part of it";
	BMemoryIO io(stream.data(), stream.size());
	BMessage back;
	ASSERT_EQ(back.Unflatten(&io), B_OK);
	EXPECT_EQ(io.Position(), off_t(flat.size()));
	EXPECT_EQ(back.what, uint32('CONF'));
	EXPECT_EQ(back.GetInt8("i8", 0), 8);
	EXPECT_EQ(back.GetInt32("i32", 0), -32);
	EXPECT_EQ(back.GetInt64("i64", 0), int64(1) << 40);
	EXPECT_TRUE(back.GetBool("flag", false));
	EXPECT_EQ(back.GetFloat("f", 0), 1.5f);
	EXPECT_EQ(back.GetDouble("d", 0), 2.25);
	entry_ref backRef;
	ASSERT_EQ(back.FindRef("refs", &backRef), B_OK);
	EXPECT_EQ(BPath(&backRef).Path(), std::string("/tmp"));
	BMessage a, b;
	// Two levels are opened one after the other, so the leaf text proves that a message inside a
	// nested message survives flattening.
	ASSERT_EQ(back.FindMessage("nested", &a), B_OK);
	ASSERT_EQ(a.FindMessage("down", &b), B_OK);
	EXPECT_STREQ(b.GetString("leaf", ""), "deep");
	EXPECT_EQ(back.MakeEmpty(), B_OK);
	EXPECT_EQ(back.CountNames(B_ANY_TYPE), 0);
}

TEST(PlatformServices, ResourcesAndAttributesOfAFile)
{
	// The length of 9 is one byte for \x7f plus eight for "ELF body". The literal is split in two
	// because E and F are hex digits and would otherwise be taken as part of the \x7f escape.
	std::string path = VarnookTest::WriteFile("program", std::string("\x7f" "ELF body", 9));
	{
		// The inner scope destroys the resources first and then the file, in reverse order of
		// declaration, before the file's bytes are read back by path below.
		BFile file(path.c_str(), B_READ_WRITE);
		BResources resources(&file);
		ASSERT_EQ(resources.AddResource('RAWT', 2000, "abcdef", 6, "payload"), B_OK);
		EXPECT_TRUE(resources.HasResource('RAWT', 2000));
		EXPECT_TRUE(resources.HasResource('RAWT', "payload"));
		size_t length = 0;
		void* copy = resources.FindResource('RAWT', 2000, &length);
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(std::string(static_cast<char*>(copy), length), "abcdef");
		// FindResource hands over a block that the caller owns and releases with free().
		free(copy);
		char part[3] = {};
		// Offset 2 and length 3 select "cde" from "abcdef". The array has no room for a
		// terminator, hence the string built with an explicit length.
		ASSERT_EQ(resources.ReadResource('RAWT', 2000, part, 2, 3), B_OK);
		EXPECT_EQ(std::string(part, 3), "cde");
		// Four bytes written at offset 4 replace "ef" and run past the old end of 6, so the
		// resource grows to 4 + 4 = 8 bytes and keeps its name.
		ASSERT_EQ(resources.WriteResource('RAWT', 2000, "XYZW", 4, 4), B_OK);
		const char* name = nullptr;
		ASSERT_TRUE(resources.GetResourceInfo('RAWT', 2000, &name, &length));
		EXPECT_STREQ(name, "payload");
		EXPECT_EQ(length, 8u);
		ASSERT_EQ(resources.AddResource('ULNG', 2003, "\x04\0\0\0", 4, "size"), B_OK);
		EXPECT_EQ(resources.RemoveResource('ULNG', 2003), B_OK);
		EXPECT_FALSE(resources.HasResource('ULNG', 2003));
	}
	// The program file itself still starts with its own bytes.
	EXPECT_EQ(VarnookTest::ReadFile(path).compare(0, 9, std::string("\x7f" "ELF body", 9)), 0);

	BNode node(path.c_str());
	// The 11 bytes are the ten characters of "Common Bin" and the terminating zero, so the value
	// can be compared as a C string when it is read back.
	ASSERT_EQ(node.WriteAttr("dest", B_STRING_TYPE, 0, "Common Bin", 11), 11);
	int32 flag = 1;
	ASSERT_EQ(node.WriteAttr("replace", B_INT32_TYPE, 0, &flag, sizeof(flag)), ssize_t(sizeof(flag)));
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("dest", &info), B_OK);
	EXPECT_EQ(info.type, uint32(B_STRING_TYPE));
	EXPECT_EQ(info.size, 11);
	char value[16] = {};
	EXPECT_EQ(node.ReadAttr("dest", B_STRING_TYPE, 0, value, sizeof(value)), 11);
	EXPECT_STREQ(value, "Common Bin");
	std::vector<std::string> names;
	char attr[B_ATTR_NAME_LENGTH];
	while (node.GetNextAttrName(attr) == B_OK)
		names.push_back(attr);
	// The names are searched for rather than compared as a whole list, so the order of listing and
	// further attributes on the file do not matter here.
	EXPECT_NE(std::find(names.begin(), names.end(), "dest"), names.end());
	EXPECT_NE(std::find(names.begin(), names.end(), "replace"), names.end());
	EXPECT_EQ(node.RemoveAttr("dest"), B_OK);
	EXPECT_NE(node.GetAttrInfo("dest", &info), B_OK);

	// File types are kept with the file.
	BNodeInfo types(&node);
	ASSERT_EQ(types.SetType("text/x-vnprj"), B_OK);
	char type[B_MIME_TYPE_LENGTH] = {};
	ASSERT_EQ(types.GetType(type), B_OK);
	EXPECT_STREQ(type, "text/x-vnprj");
}

TEST(PlatformServices, LoopsFoldersAndChangeNotices)
{
	// The looper lives on the heap because Quit() at the end of the test deletes it; it is not
	// deleted directly.
	Recorder* recorder = new Recorder();
	recorder->Run();
	BMessenger messenger(recorder);

	// Posting and sending from other threads; Lock gives exclusive access.
	std::thread sender([&] {
		// A single thread sends all five values, which is what lets the test expect them in
		// exactly the order 0 to 4.
		for (int32 i = 0; i < 5; i++) {
			BMessage value('VALU');
			value.AddInt32("value", i);
			messenger.SendMessage(&value);
		}
	});
	// Joining only proves that the messages were sent. The looper may still be handling them, so
	// the test then polls for the fifth one.
	sender.join();
	ASSERT_TRUE(eventually([&] {
		bool done = false;
		if (recorder->Lock()) {
			done = recorder->values.size() == 5;
			recorder->Unlock();
		}
		return done;
	}));
	ASSERT_TRUE(recorder->Lock());
	EXPECT_EQ(recorder->values, (std::vector<int32> { 0, 1, 2, 3, 4 }));
	recorder->Unlock();

	// Every standard folder the program names resolves to a real folder under HOME.
	for (directory_which which : { B_USER_SETTINGS_DIRECTORY, B_COMMON_DOCUMENTATION_DIRECTORY,
	         B_TRASH_DIRECTORY, B_COMMON_TEMP_DIRECTORY }) {
		BPath folder;
		// Passing true asks for the folder to be created, so the existence check that follows
		// holds even in a fresh home.
		ASSERT_EQ(find_directory(which, &folder, true), B_OK) << which;
		EXPECT_EQ(BEntry(folder.Path()).Exists(), true) << folder.Path();
	}

	// Renaming a watched file is noticed with "opcode" B_ENTRY_MOVED.
	std::string path = VarnookTest::WriteFile("watched", "x");
	// The node reference is taken before the rename because the watch follows the node, and the
	// old path no longer leads to it afterwards.
	BEntry entry(path.c_str());
	node_ref node;
	ASSERT_EQ(entry.GetNodeRef(&node), B_OK);
	ASSERT_EQ(watch_node(&node, B_WATCH_NAME, messenger), B_OK);
	ASSERT_EQ(rename(path.c_str(), (path + "-moved").c_str()), 0);
	ASSERT_TRUE(eventually([&] {
		bool seen = false;
		if (recorder->Lock()) {
			seen = !recorder->opcodes.empty();
			recorder->Unlock();
		}
		return seen;
	}));
	// This lock is deliberately not released: BLooper::Quit() must be called with the looper
	// locked. Notices are stopped before that, while the messenger still has a living target, and
	// recorder must not be touched after Quit().
	ASSERT_TRUE(recorder->Lock());
	EXPECT_EQ(recorder->opcodes.front(), B_ENTRY_MOVED);
	stop_watching(messenger);
	recorder->Quit();
}
