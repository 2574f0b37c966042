#pragma once

// The commands that the panes, menus and auxiliary windows post to the
// project window. Each is a small number; the window marks the project
// dirty and applies the change (see README.md).

#include <SupportDefs.h>

enum window_command : uint32 {
	kDirtyOnly = 999,
	kTopicSelected = 1000,
	kGroupsChanged = 1010,
	kGroupsReordered = 1011,
	kListDestinations = 1100,
	kShowGroups = 1150,
	kSaveGroups = 1155,
	kCreateInstaller = 1200,
	kPlayAudio = 1300,
	kSoundChosen = 1301,

	kInstallItemSelected = 2001,
	kInstallDirty = 2002,
	kInstallAddFiles = 2003,
	kInstallFilesAdded = 2004,
	kInstallRemoveFile = 2005,

	kBootScriptTag = 2100,
	kSetupEnvTag = 2101,
	kProfileTag = 2102,
	kBootScriptSelected = 2103,
	kSetupEnvSelected = 2104,
	kProfileSelected = 2110,

	kAppNameChanged = 2200,
	kCompanyChanged = 2201,
	kSupportEmailChanged = 2202,
	kImageRefresh = 2203,
	kAboutTextChanged = 2300,

	kLicensePreview = 2400,
	kLicenseSaveDefault = 2401,
	kLicenseEdited = 2402,

	kOptLog = 3000,
	kShowBeOSFolders = 3004,
	kOptDefaultFolder = 3006,
	kOptCreateStartUp = 3007,
	kOptSaveReplaced = 3008,
	kOptCreatedFolder = 3009,

	kDiskSpaceNeeded = 4000,
	kRamNeeded = 4001,
	kDiskSpaceStrength = 4002,
	kRamStrength = 4003,
	kDiskSpaceAmount = 4004,
	kRemovableVolume = 4005,
	kSharedVolume = 4007,
	kBootVolumeOnly = 4008,
	kLibrariesAbort = 4010,
	kLibrariesAll = 4011,
	kLibrariesNone = 4012,
	kLibrarySelection = 4013,
	kAppsAbort = 4100,
	kAddDependentApp = 4101,
	kRemoveDependentApp = 4102,
	kDependentAppChosen = 4103,

	kCompleteRestart = 6000,
	kCompleteShowFolder = 6001,

	kImageChanged = 'eiia',
	kShowTip = 'stip',
};
