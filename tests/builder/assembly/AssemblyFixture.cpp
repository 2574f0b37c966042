/*
 * Runs real installer builds for the assembly tests and gathers what they report and produce.
 * SetUp() makes the application and the looper that Build() needs. Build() hands the thread a
 * messenger to that looper, waits for the end report and then for the thread itself. The recorded
 * reports are shared under one mutex, and the finished installer is examined by running
 * varnook-res on it.
 */
#include "AssemblyFixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <FindDirectory.h>
#include <Messenger.h>
#include <Path.h>
#include <TestHooks.h>

#include "LibThread.h"
#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

// Guards fItems, fEnded and fStatus of every ReportLooper, since the lock belongs to the file and
// not to the object.
std::mutex sLock;
std::condition_variable sChanged;

} // namespace

ReportLooper::ReportLooper() :
    BLooper("reports")
{
}

void
ReportLooper::MessageReceived(BMessage* message)
{
	if (message->what != LibThread::kThreadChange) {
		BLooper::MessageReceived(message);
		return;
	}
	std::lock_guard<std::mutex> guard(sLock);
	const char* item = nullptr;
	int32 status = 0;
	// A message with an "item" is a step even if it also has a "status"; only one without an item
	// can end the wait.
	if (message->FindString("item", &item) == B_OK)
		fItems.push_back(item);
	else if (message->FindInt32("status", &status) == B_OK) {
		fEnded = true;
		fStatus = status;
	}
	sChanged.notify_all();
}

std::vector<std::string>
ReportLooper::Items()
{
	std::lock_guard<std::mutex> guard(sLock);
	return fItems;
}

int32
ReportLooper::WaitForEnd(bigtime_t timeout)
{
	// Loopers are dispatched by the GUI loop, which runs here while waiting.
	bool ended = vn_test::WaitUntil(
	    [this] {
		    // Held for one check at a time, so MessageReceived() can take the lock between two
		    // checks.
		    std::lock_guard<std::mutex> guard(sLock);
		    return fEnded;
	    },
	    timeout);
	std::lock_guard<std::mutex> guard(sLock);
	if (!ended)
		return 12345;
	// Cleared so that the next wait needs a new report; one looper can then serve several builds
	// in a test.
	fEnded = false;
	return fStatus;
}

void
AssemblyTest::SetUp()
{
	setenv("PATH", kToolPath, 1);
	fApp = new BApplication("application/x-vnd.Varnook-assembly-test");
	fLooper = new ReportLooper();
	fLooper->Run();
}

void
AssemblyTest::TearDown()
{
	// Quit() must be called with the looper locked, and it deletes the looper.
	if (fLooper->Lock())
		fLooper->Quit();
	delete fApp;
}

std::string
AssemblyTest::Path(const std::string& relative)
{
	return TestDir() + "/" + relative;
}

BMessage
AssemblyTest::Configuration(const std::vector<std::string>& files)
{
	BMessage configuration;
	configuration.AddString("app_name", "Tool");
	configuration.AddString("audio_file", "None");
	configuration.AddString("license", "");
	BMessage instructions;
	for (const std::string& file : files) {
		BMessage entry;
		entry.AddString("file_name", file.c_str());
		// A path that does not exist gives 0 as well, so a test can list a missing file without an
		// exception here.
		entry.AddInt8("file_type", fs::is_directory(file) ? 2 : 0);
		instructions.AddMessage("install_file", &entry);
	}
	configuration.AddMessage("install_instructions", &instructions);
	configuration.AddInt32("opt_compression", 6);
	return configuration;
}

void
AssemblyTest::FakeTool(const std::string& tool, const std::string& body)
{
	std::string script = WriteFile("fake/" + tool, "#!/bin/sh\n" + body + "\n");
	chmod(script.c_str(), 0755);
	// The fake folder comes before /usr/bin, so a script that passes its work on must call the
	// real tool by its absolute path or it would start itself.
	std::string path = "/nonexistent-first:" + Path("fake") + ":/usr/bin:/bin";
	setenv("PATH", path.c_str(), 1);
}

int32
AssemblyTest::Build(
    CreateInstallThread& thread, const std::string& output, std::vector<std::string>* items)
{
	thread.SetOutputPath(output.c_str());
	// The looper keeps the items of earlier builds. After a build with 6 items, before is 6 and a
	// second build's items start at index 6.
	size_t before = fLooper->Items().size();
	EXPECT_EQ(thread.Start(new BMessenger(fLooper)), B_OK);
	int32 status = fLooper->WaitForEnd();
	if (items != nullptr) {
		std::vector<std::string> all = fLooper->Items();
		items->assign(all.begin() + before, all.end());
	}
	// The end report is sent just before the thread ends.
	vn_test::WaitUntil([&thread] { return !thread.Building(); });
	return status;
}

std::string
AssemblyTest::Resource(const std::string& file, const std::string& type, int id)
{
	std::string out = Path("extracted-" + type + "-" + std::to_string(id));
	// Without this, a failed extraction could leave an older result under the same name.
	fs::remove(out);
	if (RunProgram({ BinDir() + "/varnook-res", "extract", file, type, std::to_string(id), out })
	    != 0)
		return std::string();
	return ReadFile(out);
}

std::string
AssemblyTest::ListResources(const std::string& file)
{
	std::string output;
	RunProgram({ BinDir() + "/varnook-res", "list", file }, &output);
	return output;
}

std::vector<std::string>
AssemblyTest::TempEntries()
{
	BPath temp;
	std::vector<std::string> names;
	if (find_directory(B_COMMON_TEMP_DIRECTORY, &temp, true) != B_OK)
		return names;
	std::error_code error;
	for (const auto& entry : fs::directory_iterator(temp.Path(), error)) {
		// The display's runtime folder lives there too.
		std::string name = entry.path().filename().string();
		if (name.rfind("runtime-", 0) != 0)
			names.push_back(name);
	}
	// Directory iteration has no fixed order.
	std::sort(names.begin(), names.end());
	return names;
}
