#pragma once

// CustomFolder: a named destination folder, defined as a standard folder
// plus a sub-folder path, with a rule for a folder of that name that exists
// already. Common definitions are shared by every project and never stored
// in the builder's preferences; the developer's own are.
//
// Three text forms: the configuration message (Write/Read), the
// preferences with an index in every key (WritePref/ReadPref), and one
// attribute text "name;parent;sub folder;replace;" (AttrDescription).

#include <FindDirectory.h>
#include <SupportDefs.h>

#include "LibString.h"

class BMessage;

class CustomFolder {
public:
	/// The parent of a folder that has none yet.
	static constexpr int32 kUnsetParent = -1;

	CustomFolder();
	explicit CustomFolder(const char* name);
	CustomFolder(const CustomFolder& other);
	virtual ~CustomFolder();

	CustomFolder& operator=(const CustomFolder& other);
	/// Same name, exact case.
	bool operator==(const CustomFolder& other) const;
	bool operator>(const CustomFolder& other) const;

	void SetName(const char* name);
	void ParentFolder(const directory_which& parent);
	void SubFolder(const char* path);
	void Replace(const bool& replace);
	void CommonDef(const bool& common);

	const LibString&
	Name() const
	{
		return fName;
	}
	/// The parent's directory_which value (kUnsetParent when none was set).
	int32
	ParentFolder() const
	{
		return fParent;
	}
	const LibString&
	SubFolder() const
	{
		return fSubFolder;
	}
	bool
	Replace() const
	{
		return fReplace;
	}
	bool
	CommonDef() const
	{
		return fCommon;
	}

	/// The configuration fields "custom_folder_name", "custom_root_dir",
	/// "custom_sub_dir", "custom_replace_existing" (not the common flag).
	status_t Write(BMessage& message) const;
	/// Missing fields give an empty text, 0 or false.
	void Read(const BMessage& message);

	/// The preference fields of index n ("custom_folder_name_<n>", ...).
	status_t WritePref(const int32& n, BMessage& message) const;
	/// False (folder unchanged) when the message holds no folder of index n.
	bool ReadPref(const int32& n, const BMessage& message);

	/// "name;parent;sub folder;replace;" with replace as 0 or 1.
	LibString AttrDescription() const;
	/// Reads the attribute text; false (unchanged) when it is not in that form.
	bool SetFromAttrDescription(const LibString& text);

	void PrintToStream() const;

private:
	LibString fName;
	int32 fParent;
	LibString fSubFolder;
	bool fReplace;
	bool fCommon;
};
