#pragma once

// The Requirements pane, four tabs: disk space and the kinds of volume
// ("Volume"), physical memory ("Resources"), the shared libraries that must
// be present ("Libraries", filled by the window with the libraries found on
// this machine) and the dependent applications ("Applications").

#include <Box.h>

#include "LibString.h"
#include "LibStringList.h"

class BCheckBox;
class BListView;
class BMessage;
class BTabView;
class LibEditFrameUnits;
class LibEditInt;
class LibEditNumUnits;
class LibMenuField;

class InstallRequirementsPane : public BBox {
public:
	static constexpr const char* kSuggested = "Suggested";
	static constexpr const char* kRequired = "Required";
	static constexpr const char* kLibraryMissing = "The shared library '%s' could not be found";
	static constexpr int32 kMaxRam = 999;

	InstallRequirementsPane(BRect frame);
	~InstallRequirementsPane() override;

	void AttachedToWindow() override;

	void GetConfiguration(BMessage& config);
	void SetConfiguration(BMessage& config);

	void RequiredDiskSpace();
	void RequiredPhysicalRam();
	void RemoveDependentApp();

	/// Appends a library row (its full path) to the library list.
	void AddLibrary(const char* path);
	void SelectAllLibraries(bool select);
	/// Appends a dependent application's entry unless the list has it; whether it was added.
	bool AddDependentApp(const char* entry);

	bool DiskSpaceNeeded() const;
	double DiskSpaceAmount() const;
	void SetRamAmount(int32 megabytes);
	int32 RamAmount() const;

	BTabView* Tabs() const { return fTabs; }
	LibEditNumUnits* DiskSpaceEntry() const { return fDiskAmount; }
	BListView* LibraryList() const { return fLibraries; }
	BListView* AppList() const { return fApps; }
	/// Library names of the last loaded configuration that this machine lacks;
	/// they are kept and written back.
	const LibStringList& MissingLibraries() const { return fMissingLibraries; }

private:
	BView* _AddTab(const char* label);

	BTabView* fTabs;
	BCheckBox* fDiskNeeded;
	LibMenuField* fDiskStrength;
	LibEditNumUnits* fDiskAmount;
	LibEditFrameUnits* fDiskFrame;
	BCheckBox* fBootOnly;
	BCheckBox* fRemovable;
	BCheckBox* fShared;
	BCheckBox* fRamNeeded;
	LibMenuField* fRamStrength;
	LibEditInt* fRamAmount;
	BListView* fLibraries;
	BCheckBox* fLibrariesAbort;
	BListView* fApps;
	BCheckBox* fAppsAbort;
	LibStringList fMissingLibraries;
};
