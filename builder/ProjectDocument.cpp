/*
 * Loads and saves a project as one flattened message. Reading unflattens the file and accepts it
 * only if IsProject finds a known field; writing flattens to memory, passes the bytes to
 * DocFileWriter and then sets the file type.
 */
#include "ProjectDocument.h"

#include <string>

#include <File.h>

#include "DocFileWriter.h"
#include "LibPathUtils.h"

namespace {

// Fields every saved project holds; a message with none of them (with the
// right type) is some other flattened message.
struct ProjectField {
	const char* name;
	type_code type;
};

const ProjectField kProjectFields[] = {
	{ "install_folder_name", B_STRING_TYPE },
	{ "groups", B_MESSAGE_TYPE },
	{ "app_name", B_STRING_TYPE },
	{ "license", B_STRING_TYPE },
	{ "install_instructions", B_MESSAGE_TYPE },
	{ "opt_compression", B_INT32_TYPE },
	{ "complete_comments", B_STRING_TYPE },
};

} // namespace

status_t
ProjectDocument::Read(const char* path, BMessage& config)
{
	if (path == nullptr)
		return B_NO_INIT;
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return B_NO_INIT;
	// Read into a local message, so config keeps its contents on each failure path.
	BMessage read;
	if (read.Unflatten(&file) != B_OK)
		return B_BAD_DATA;
	if (!IsProject(read))
		return B_BAD_TYPE;
	config = read;
	return B_OK;
}

bool
ProjectDocument::Write(const char* path, const BMessage& config)
{
	if (!WriteMessage(path, config))
		return false;
	// The result is ignored: the project counts as saved even if its type cannot be set.
	LibSetFileType(path, kMimeType, kAppSignature);
	return true;
}

bool
ProjectDocument::WriteMessage(const char* path, const BMessage& message)
{
	if (path == nullptr || path[0] == '\0')
		return false;
	std::string bytes;
	// Flattened completely before the writer is called, so a failure here never reaches the file.
	if (message.Flatten(&bytes) != B_OK)
		return false;
	return DocFileWriter::Write(path, bytes.data(), bytes.size()) == B_OK;
}

bool
ProjectDocument::IsProject(const BMessage& message)
{
	for (const ProjectField& field : kProjectFields) {
		type_code type = 0;
		// One match is enough, but the type must fit too: "groups" stored as a string does not
		// count.
		if (message.GetInfo(field.name, &type) == B_OK && type == field.type)
			return true;
	}
	return false;
}
