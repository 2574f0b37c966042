#pragma once

// Shared by the assembly tests: an application with a looper that records
// the build's reports, a project folder with files to install, and the
// installer checked from outside with varnook-res and unzip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Application.h>
#include <Looper.h>
#include <Message.h>

#include "CreateInstallThread.h"

/// Records the 'LThC' messages a build sends.
class ReportLooper : public BLooper {
public:
	ReportLooper();
	void MessageReceived(BMessage* message) override;
	/// The "item" texts so far.
	std::vector<std::string> Items();
	/// Waits until the end report arrived; its status (or 12345 on timeout).
	int32 WaitForEnd(bigtime_t timeout = 120000000);

private:
	std::vector<std::string> fItems;
	bool fEnded = false;
	int32 fStatus = 0;
};

class AssemblyTest : public testing::Test {
protected:
	static constexpr const char* kToolPath = "/nonexistent-first:/usr/bin:/bin";

	void SetUp() override;
	void TearDown() override;

	static std::string Path(const std::string& relative);
	/// A configuration that installs the files (absolute paths), in order.
	static BMessage Configuration(const std::vector<std::string>& files);
	/// Puts a script named tool (with this body) into PATH before the real tools.
	static void FakeTool(const std::string& tool, const std::string& body);
	/// Builds with thread into output and waits; the end status.
	int32 Build(CreateInstallThread& thread, const std::string& output,
	    std::vector<std::string>* items = nullptr);
	/// The bytes of resource (type, id) of file, through varnook-res; empty when missing.
	static std::string Resource(const std::string& file, const std::string& type, int id);
	/// `varnook-res list` of a file.
	static std::string ListResources(const std::string& file);
	/// The entries below the common temporary folder.
	static std::vector<std::string> TempEntries();

	BApplication* fApp = nullptr;
	ReportLooper* fLooper = nullptr;
};
