/*
 * Checks that watching a file or folder brings B_NODE_MONITOR messages for changes made with plain
 * system calls, and that stopping ends them. A Recorder stores the notices in its looper thread
 * while the test thread waits for them in WaitFor; a mutex guards the shared list and a condition
 * variable wakes the waiter. The fixture gives a test its own running Recorder and ends its
 * watches before quitting it. A watch must be set before the change is made, or no notice can be
 * expected.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include <Directory.h>
#include <Entry.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <NodeMonitor.h>
#include <Path.h>

#include "TestEnvironment.h"

using VarnookTest::TestDir;
using VarnookTest::WriteFile;

namespace {

// Longest wait for a notice; the watcher normally answers in milliseconds.
const auto kNoticeWait = std::chrono::seconds(10);

// Collects the node-monitor messages it receives.
class Recorder : public BLooper {
public:
	Recorder()
			: BLooper("recorder")
	{
	}

	// Runs in the looper's thread. Other messages go on to BLooper, which may need them for
	// itself. The notice is copied, because the looper deletes the message once it has been
	// handled.
	void MessageReceived(BMessage* message) override
	{
		if (message->what != B_NODE_MONITOR) {
			BLooper::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	/// Waits for the first message with the opcode that arrived after index
	/// from; false when none comes.
	bool WaitFor(int32 opcode, BMessage* found, size_t* next = nullptr, size_t from = 0)
	{
		std::unique_lock<std::mutex> lock(fLock);
		// Lives outside the predicate, so a wake-up goes on where the last scan stopped instead of
		// starting over.
		size_t index = from;
		// The predicate runs under the lock and also before the first wait, so a notice that came
		// in before the call is found at once.
		bool seen = fChanged.wait_for(lock, kNoticeWait, [&] {
			for (; index < fMessages.size(); index++) {
				if (fMessages[index].FindInt32("opcode") == opcode)
					return true;
			}
			return false;
		});
		if (seen) {
			*found = fMessages[index];
			// A hit at index 0 gives 1; handed back as from, it skips the notices already dealt
			// with.
			if (next != nullptr)
				*next = index + 1;
		}
		return seen;
	}

	/// Whether a message with the opcode and name has arrived (no waiting).
	bool Has(int32 opcode, const char* name)
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Notices without a name give a null string here, which strcmp must not get.
		for (const BMessage& message : fMessages) {
			const char* found = message.FindString("name");
			if (message.FindInt32("opcode") == opcode && found != nullptr
					&& strcmp(found, name) == 0)
				return true;
		}
		return false;
	}

private:
	// Guards fMessages, which the looper thread fills and the test thread reads.
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

class NodeMonitorTest : public testing::Test {
protected:
	void SetUp() override
	{
		fRecorder = new Recorder;
		// Starts the looper's thread; until then messages would only queue up.
		fRecorder->Run();
	}

	void TearDown() override
	{
		// The watches end first, so that no notice is sent to a looper that is gone. Quit needs
		// the lock and deletes the looper itself, so fRecorder must be neither deleted nor used
		// afterwards.
		stop_watching(BMessenger(fRecorder));
		if (fRecorder->Lock())
			fRecorder->Quit();
	}

	Recorder* fRecorder;
};

} // namespace

TEST_F(NodeMonitorTest, FolderReportsCreatedEntries)
{
	ASSERT_EQ(mkdir((TestDir() + "/watched").c_str(), 0755), 0);
	BDirectory dir((TestDir() + "/watched").c_str());
	node_ref node;
	ASSERT_EQ(dir.GetNodeRef(&node), B_OK);
	ASSERT_EQ(watch_node(&node, B_WATCH_DIRECTORY, BMessenger(fRecorder)), B_OK);

	WriteFile("watched/new file", "x");
	BMessage message;
	ASSERT_TRUE(fRecorder->WaitFor(B_ENTRY_CREATED, &message));
	EXPECT_STREQ(message.FindString("name"), "new file");
	// The notice carries node numbers as int64 and the device as int32, hence the casts back to
	// the system types before comparing.
	int64 directory = 0;
	ASSERT_EQ(message.FindInt64("directory", &directory), B_OK);
	EXPECT_EQ(ino_t(directory), node.node);
	EXPECT_EQ(dev_t(message.FindInt32("device")), node.device);

	ASSERT_EQ(unlink((TestDir() + "/watched/new file").c_str()), 0);
	// Searches from index 0 again, which is fine as nothing was removed earlier in this test.
	ASSERT_TRUE(fRecorder->WaitFor(B_ENTRY_REMOVED, &message));
	EXPECT_STREQ(message.FindString("name"), "new file");
}

TEST_F(NodeMonitorTest, WatchedDocumentRenamedMovedAndRemoved)
{
	std::string path = WriteFile("docs/project.vnprj", "doc");
	ASSERT_EQ(mkdir((TestDir() + "/elsewhere").c_str(), 0755), 0);
	BEntry entry(path.c_str());
	node_ref node;
	ASSERT_EQ(entry.GetNodeRef(&node), B_OK);
	// The watch is on the file, not on its folder, so it has to follow the node through both
	// renames below.
	ASSERT_EQ(watch_node(&node, B_WATCH_NAME, BMessenger(fRecorder)), B_OK);

	// A rename within the folder.
	std::string renamed = TestDir() + "/docs/renamed ü.vnprj";
	ASSERT_EQ(rename(path.c_str(), renamed.c_str()), 0);
	BMessage moved;
	size_t next = 0;
	ASSERT_TRUE(fRecorder->WaitFor(B_ENTRY_MOVED, &moved, &next));
	EXPECT_STREQ(moved.FindString("name"), "renamed ü.vnprj");
	int64 node64 = 0;
	ASSERT_EQ(moved.FindInt64("node", &node64), B_OK);
	// A rename keeps the node number, so the notice can still be matched to the document under its
	// new name.
	EXPECT_EQ(ino_t(node64), node.node);

	// The window rebuilds the entry from "device", "to directory" and "name".
	int64 toDirectory = 0;
	ASSERT_EQ(moved.FindInt64("to directory", &toDirectory), B_OK);
	entry_ref ref(dev_t(moved.FindInt32("device")), ino_t(toDirectory), moved.FindString("name"));
	BPath resolved(&ref);
	ASSERT_EQ(resolved.InitCheck(), B_OK);
	EXPECT_EQ(std::string(resolved.Path()), renamed);

	// A move to a folder nobody watches is still followed.
	std::string away = TestDir() + "/elsewhere/project.vnprj";
	ASSERT_EQ(rename(renamed.c_str(), away.c_str()), 0);
	// Starting at next skips the first move; from 0 the old notice would be found again and the
	// name would not match. The value of next is copied into the call before WaitFor writes the
	// new one.
	ASSERT_TRUE(fRecorder->WaitFor(B_ENTRY_MOVED, &moved, &next, next));
	EXPECT_STREQ(moved.FindString("name"), "project.vnprj");
	ASSERT_EQ(moved.FindInt64("to directory", &toDirectory), B_OK);
	entry_ref awayRef(dev_t(moved.FindInt32("device")), ino_t(toDirectory), "project.vnprj");
	EXPECT_EQ(std::string(BPath(&awayRef).Path()), away);

	ASSERT_EQ(unlink(away.c_str()), 0);
	BMessage removed;
	ASSERT_TRUE(fRecorder->WaitFor(B_ENTRY_REMOVED, &removed, nullptr, next));
	EXPECT_STREQ(removed.FindString("name"), "project.vnprj");
}

TEST_F(NodeMonitorTest, StopWatchingEndsNotices)
{
	std::string path = WriteFile("quiet.txt", "x");
	BEntry entry(path.c_str());
	node_ref node;
	ASSERT_EQ(entry.GetNodeRef(&node), B_OK);
	ASSERT_EQ(watch_node(&node, B_WATCH_NAME | B_WATCH_STAT, BMessenger(fRecorder)), B_OK);
	// Ends both kinds of watch on this node for this target, so the unlink that follows must go
	// unreported.
	ASSERT_EQ(watch_node(&node, B_STOP_WATCHING, BMessenger(fRecorder)), B_OK);
	ASSERT_EQ(unlink(path.c_str()), 0);

	// A folder watch set up afterwards proves the watcher has run past the unlink.
	BDirectory dir(TestDir().c_str());
	node_ref folder;
	ASSERT_EQ(dir.GetNodeRef(&folder), B_OK);
	ASSERT_EQ(watch_node(&folder, B_WATCH_DIRECTORY, BMessenger(fRecorder)), B_OK);
	WriteFile("marker", "");
	BMessage message;
	ASSERT_TRUE(fRecorder->WaitFor(B_ENTRY_CREATED, &message));
	EXPECT_STREQ(message.FindString("name"), "marker");
	// Has does not wait, so the answer means something only now that the marker's notice is in:
	// asked earlier, it could miss a removal notice still on its way.
	EXPECT_FALSE(fRecorder->Has(B_ENTRY_REMOVED, "quiet.txt"));
}

TEST(NodeMonitorErrors, UnknownNodesAndTargets)
{
	node_ref unknown(dev_t(1), ino_t(987654321));
	// Has no target, so the second call below fails on the messenger although its node is real.
	BMessenger none;
	EXPECT_EQ(watch_node(nullptr, B_WATCH_NAME, none), B_BAD_VALUE);
	std::string path = WriteFile("x", "");
	BEntry entry(path.c_str());
	node_ref node;
	ASSERT_EQ(entry.GetNodeRef(&node), B_OK);
	EXPECT_EQ(watch_node(&node, B_WATCH_NAME, none), B_BAD_VALUE);
	// A running looper is a valid target, so the error for the unknown node can come from the node
	// and not from the messenger.
	BLooper* looper = new BLooper("target");
	looper->Run();
	EXPECT_EQ(watch_node(&unknown, B_WATCH_NAME, BMessenger(looper)), B_ENTRY_NOT_FOUND);
	if (looper->Lock())
		looper->Quit();
}
