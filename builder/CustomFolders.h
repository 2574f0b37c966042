#pragma once

// CustomFolders: the owning list of a project window's custom destination
// folders (common definitions and the developer's own), with the rules for
// the requests that add, change and remove a definition. The install file
// list owns one; the project window applies the requests under its lock and
// refreshes the destination windows and the preferences when the list
// changed.

#include <SupportDefs.h>

#include "CustomFolder.h"
#include "LinkList.h"

class BMessage;

class CustomFolders : public LinkList<CustomFolder> {
public:
	/// Add or change a definition: "add", "name", "orig_name", "parent", "sub", "replace",
	/// "special".
	static constexpr uint32 kAddRequest = 'cdad';
	/// Remove a definition: "name".
	static constexpr uint32 kRemoveRequest = 'dlrm';

	/// The predefined common folder.
	static constexpr const char* kStartUpName = "StartUp";
	/// The destination chosen by the person installing; no folder may take its name.
	static constexpr const char* kUserSelectedName = "User Selected";
	/// Shown when a request uses that name (the name fills %s).
	static constexpr const char* kReservedNameError
	    = "You may not have a custom destination named '%s'";

	enum RequestResult {
		kListChanged, ///< refresh the windows and write the preferences
		kListUnchanged, ///< nothing to do
		kNameReserved ///< show kReservedNameError with the name
	};

	CustomFolders();
	virtual ~CustomFolders();

	/// Appends the predefined "StartUp" folder (common, below the common boot folder).
	void AddStartUpFolder();

	/// Whether a folder of that name (exact case) is in the list.
	bool IsCustom(const char* name);
	/// The folder of that name, or NULL.
	CustomFolder* Find(const char* name);
	int32 CountCommonCustom();

	/// Writes "custom_folder_qty" and the developer's own folders (own true)
	/// or the common ones (own false), indexed from 0 in list order.
	status_t WritePref(BMessage& message, bool own);
	/// Appends the folders stored in the message as own (or common) ones;
	/// reading common folders renames an existing folder of a stored name.
	void ReadPref(const BMessage& message, bool own);

	/// Carries out an add-or-change request (kAddRequest's fields).
	RequestResult ApplyRequest(const BMessage& request);
	/// Removes and deletes the first folder of that name; whether one was removed.
	bool RemoveFolder(const char* name);

	void PrintToStream();
};
