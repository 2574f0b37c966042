#pragma once

// A document application and window for the framework's tests: documents
// are text files that start with "VNDOC"; anything else fails to load. The
// application records what it would do on quitting instead of ending the
// test's loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Entry.h>
#include <File.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Message.h>
#include <Path.h>
#include <TestHooks.h>

#include "DocApp.h"
#include "DocWindow.h"
#include "MainMenuBar.h"
#include "TestEnvironment.h"

namespace doctest {

const char* const kSignature = "application/x-vnd.Varnook-doc-test";
const char* const kDocType = "text/x-vndoctest";
const char* const kMagic = "VNDOC";

class TestDocWindow : public DocWindow {
public:
	explicit TestDocWindow(long index) :
	    DocWindow(BRect(40, 40, 339, 239), "Untitled", index, B_TITLED_WINDOW_LOOK,
	        B_NORMAL_WINDOW_FEEL, B_NOT_ZOOMABLE)
	{
		SetTitle("Untitled");
		SetFileMenu(0, true);
	}

	status_t
	LoadDoc() override
	{
		BPath path;
		if (fDocument.GetPath(&path) != B_OK)
			return B_NO_INIT;
		std::string text = VarnookTest::ReadFile(path.Path());
		if (text.compare(0, 5, kMagic) != 0)
			return B_NO_INIT;
		content = text;
		return B_OK;
	}

	bool
	SaveDoc() override
	{
		saves++;
		return WriteDocument(content.data(), content.size(), kDocType, kSignature);
	}

	/// The user changes the document.
	void
	Edit(const std::string& text)
	{
		Lock();
		content = text;
		Dirty(true);
		Unlock();
	}

	std::string content;
	int saves = 0;
};

class TestDocApp : public DocApp {
public:
	TestDocApp() :
	    DocApp(kSignature, "Doctest", "December 2026")
	{
		TypeFilter().AddType(kDocType);
	}

	DocWindow*
	NewWindow(bool show) override
	{
		TestDocWindow* window = new TestDocWindow(NextWindowIndex());
		AddWindow(window);
		window->Run();
		if (show)
			window->Show();
		return window;
	}

	void
	Quit() override
	{
		quits++;
	}

	int quits = 0;
};

class DocTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fApp = new TestDocApp();
		vn_test::ClearAlerts();
	}
	void
	TearDown() override
	{
		for (BWindow* w : vn_test::Windows()) {
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle(1000000);
		delete fApp;
	}

	/// A document file below the test folder, typed as a test document.
	std::string
	MakeDoc(const std::string& name, const std::string& body = "VNDOC\nhello\n")
	{
		std::string path = VarnookTest::WriteFile(name, body);
		BNode node(path.c_str());
		BNodeInfo(&node).SetType(kDocType);
		return path;
	}

	static entry_ref
	Ref(const std::string& path)
	{
		entry_ref ref;
		get_ref_for_path(path.c_str(), &ref);
		return ref;
	}

	/// Hands documents to the application as the file manager does.
	void
	Hand(const std::vector<std::string>& paths)
	{
		BMessage refs(B_REFS_RECEIVED);
		for (const std::string& p : paths) {
			entry_ref ref = Ref(p);
			refs.AddRef("refs", &ref);
		}
		fApp->PostMessage(&refs);
		vn_test::WaitForIdle();
	}

	TestDocWindow*
	Window(int32 position)
	{
		return dynamic_cast<TestDocWindow*>(fApp->WindowAtPosition(position));
	}

	std::vector<std::string>
	AlertTexts()
	{
		std::vector<std::string> texts;
		for (const vn_test::AlertRecord& r : vn_test::Alerts())
			texts.push_back(r.text);
		return texts;
	}

	TestDocApp* fApp = nullptr;
};

} // namespace doctest
