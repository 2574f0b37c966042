/*
 * Holds one folder definition and converts it to and from three stored forms. Only the name counts
 * when folders are compared, so a search can use an object that has nothing but a name. None of
 * the forms carries the common flag, and loading leaves it as it was. The message readers fill
 * gaps with defaults, whereas the attribute text is parsed strictly and refused as a whole.
 */
#include "CustomFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Message.h>

namespace {

const char* const kNameField = "custom_folder_name";
const char* const kRootField = "custom_root_dir";
const char* const kSubField = "custom_sub_dir";
const char* const kReplaceField = "custom_replace_existing";

const char* const kPrefName = "custom_folder_name_%ld";
const char* const kPrefParent = "custom_folder_parent_%ld";
const char* const kPrefSub = "custom_folder_sub_dir_%ld";
const char* const kPrefReplace = "custom_folder_replace_%ld";

// Enough for the longest key with a 32-bit index.
const size_t kKeySize = 64;

void
MakeKey(char* key, const char* format, const int32& n)
{
	snprintf(key, kKeySize, format, long(n));
}

// A decimal number that fills the whole text (a sign allowed).
bool
ParseNumber(const char* text, size_t length, long& value)
{
	// Twenty characters hold any 64-bit number with its sign, and with the terminator they still
	// fit the buffer.
	if (length == 0 || length > 20)
		return false;
	char buffer[24];
	memcpy(buffer, text, length);
	buffer[length] = '\0';
	char* end = NULL;
	// strtol reports overflow through errno and does not clear it on success, so it is cleared
	// first. Comparing end with the text's length refuses trailing characters, as in 12a.
	errno = 0;
	value = strtol(buffer, &end, 10);
	return errno == 0 && end == buffer + length;
}

} // namespace

CustomFolder::CustomFolder() :
    fParent(kUnsetParent),
    fReplace(true),
    fCommon(false)
{
}

CustomFolder::CustomFolder(const char* name) :
    fName(name),
    fParent(kUnsetParent),
    fReplace(true),
    fCommon(false)
{
}

CustomFolder::CustomFolder(const CustomFolder& other) :
    fName(other.fName),
    fParent(other.fParent),
    fSubFolder(other.fSubFolder),
    fReplace(other.fReplace),
    fCommon(other.fCommon)
{
}

CustomFolder::~CustomFolder() { }

CustomFolder&
CustomFolder::operator=(const CustomFolder& other)
{
	if (&other == this)
		return *this;
	fName = other.fName;
	fParent = other.fParent;
	fSubFolder = other.fSubFolder;
	fReplace = other.fReplace;
	fCommon = other.fCommon;
	return *this;
}

bool
CustomFolder::operator==(const CustomFolder& other) const
{
	return fName.Compare(other.fName, false) == 0;
}

bool
CustomFolder::operator>(const CustomFolder& other) const
{
	return fName.Compare(other.fName, false) > 0;
}

void
CustomFolder::SetName(const char* name)
{
	fName = name != NULL ? name : "";
}

void
CustomFolder::ParentFolder(const directory_which& parent)
{
	fParent = int32(parent);
}

void
CustomFolder::SubFolder(const char* path)
{
	fSubFolder = path != NULL ? path : "";
}

void
CustomFolder::Replace(const bool& replace)
{
	fReplace = replace;
}

void
CustomFolder::CommonDef(const bool& common)
{
	fCommon = common;
}

// Stops at the first failed add, leaving the earlier fields in the message. Fields are appended,
// so a message that already has them keeps its old values at index 0, where Read looks.
status_t
CustomFolder::Write(BMessage& message) const
{
	status_t status = message.AddString(kNameField, (const char*)fName);
	if (status == B_OK)
		status = message.AddInt32(kRootField, fParent);
	if (status == B_OK)
		status = message.AddString(kSubField, (const char*)fSubFolder);
	if (status == B_OK)
		status = message.AddBool(kReplaceField, fReplace);
	return status;
}

void
CustomFolder::Read(const BMessage& message)
{
	const char* text = NULL;
	fName = message.FindString(kNameField, 0, &text) == B_OK ? text : "";
	int32 parent = 0;
	fParent = message.FindInt32(kRootField, 0, &parent) == B_OK ? parent : 0;
	fSubFolder = message.FindString(kSubField, 0, &text) == B_OK ? text : "";
	bool replace = false;
	fReplace = message.FindBool(kReplaceField, 0, &replace) == B_OK ? replace : false;
}

status_t
CustomFolder::WritePref(const int32& n, BMessage& message) const
{
	char key[kKeySize];
	MakeKey(key, kPrefName, n);
	status_t status = message.AddString(key, (const char*)fName);
	if (status == B_OK) {
		MakeKey(key, kPrefParent, n);
		status = message.AddInt32(key, fParent);
	}
	if (status == B_OK) {
		MakeKey(key, kPrefSub, n);
		status = message.AddString(key, (const char*)fSubFolder);
	}
	if (status == B_OK) {
		MakeKey(key, kPrefReplace, n);
		status = message.AddBool(key, fReplace);
	}
	return status;
}

bool
CustomFolder::ReadPref(const int32& n, const BMessage& message)
{
	char key[kKeySize];
	const char* name = NULL;
	MakeKey(key, kPrefName, n);
	// The name's presence decides whether index n exists, and it is checked before any member
	// changes.
	if (message.FindString(key, 0, &name) != B_OK)
		return false;
	fName = name;

	int32 parent = 0;
	MakeKey(key, kPrefParent, n);
	fParent = message.FindInt32(key, 0, &parent) == B_OK ? parent : 0;
	const char* sub = NULL;
	MakeKey(key, kPrefSub, n);
	fSubFolder = message.FindString(key, 0, &sub) == B_OK ? sub : "";
	bool replace = false;
	MakeKey(key, kPrefReplace, n);
	fReplace = message.FindBool(key, 0, &replace) == B_OK ? replace : false;
	return true;
}

LibString
CustomFolder::AttrDescription() const
{
	LibString text(fName);
	text += ";";
	text += fParent;
	text += ";";
	text += (const char*)fSubFolder;
	text += fReplace ? ";1;" : ";0;";
	return text;
}

// The name ends at the first separator and the parent at the second; the replace field is found
// from the end. In Tools;-1;a;b;1; the positions first, second and last are 5, 8 and 12, so the
// parent is -1, the sub folder is a;b from 9 to 11, and replace is 1.
bool
CustomFolder::SetFromAttrDescription(const LibString& text)
{
	// name;parent;sub folder;replace; - the sub folder is everything between
	// the second separator and the last field, so a path that holds a ';'
	// still reads back whole.
	const char* chars = text;
	size_t length = strlen(chars);
	if (length == 0 || chars[length - 1] != ';')
		return false;
	const char* first = strchr(chars, ';');
	const char* second = first != NULL ? strchr(first + 1, ';') : NULL;
	if (second == NULL)
		return false;
	// The separator before the replace field.
	const char* last = chars + length - 2;
	while (last > second && *last != ';')
		last--;
	// Reaching the second separator means that a field is missing, as in a;3;1; where no separator
	// is left to open the replace field.
	if (last <= second)
		return false;

	// Both numbers are checked before any member is assigned, so a refused text leaves the folder
	// as it was.
	long parent, replace;
	if (!ParseNumber(first + 1, size_t(second - first - 1), parent)
	    || !ParseNumber(last + 1, size_t(chars + length - 1 - last - 1), replace))
		return false;

	fName = text.Extract(0, int32(first - chars) - 1);
	if (first == chars)
		fName = "";
	fParent = int32(parent);
	// With an empty sub folder the range would end before it starts: in a;3;;1; it would run from
	// 4 to 3.
	if (last == second + 1)
		fSubFolder = "";
	else
		fSubFolder = text.Extract(int32(second - chars) + 1, int32(last - chars) - 1);
	fReplace = replace != 0;
	return true;
}

void
CustomFolder::PrintToStream() const
{
	fprintf(stderr, "CustomFolder name (%s), sub (%s), replace %d, common %d\n", (const char*)fName,
	    (const char*)fSubFolder, fReplace ? 1 : 0, fCommon ? 1 : 0);
}
