/*
 * Turns a file name into a path under the user settings folder and moves one flattened message
 * between that path and the caller.
 */
#include "PreferenceFiles.h"

#include <File.h>
#include <FindDirectory.h>
#include <Path.h>

#include "LibFileUtils.h"
#include "ProjectDocument.h"

LibString
PreferenceFiles::PathOf(const char* file)
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path) != B_OK)
		return LibString();
	path.Append(kFolder);
	if (file != nullptr)
		path.Append(file);
	return LibString(path.Path());
}

bool
PreferenceFiles::Read(const char* file, BMessage& message)
{
	LibString path = PathOf(file);
	BFile in((const char*)path, B_READ_ONLY);
	if (in.InitCheck() != B_OK)
		return false;
	// Unflattened into a local message first, so a damaged file leaves the caller's message as it
	// was.
	BMessage read;
	if (read.Unflatten(&in) != B_OK)
		return false;
	message = read;
	return true;
}

bool
PreferenceFiles::Write(const char* file, const BMessage& message, LibString* pathOut)
{
	LibString folder = PathOf(nullptr);
	LibString path = PathOf(file);
	// Set before any return, so the caller can name the file even when writing fails.
	if (pathOut != nullptr)
		*pathOut = path;
	if (folder.Length() == 0)
		return false;
	if (!LibExists(folder))
		Libmkdir(folder);
	return ProjectDocument::WriteMessage(path, message);
}
