/*
 * Turns a file reference into the listed text, following a symbolic link so that the name is the
 * target's. Name and signature are both filled before either is tested for parentheses, because
 * the error texts need them; entry is written only on success.
 */
#include "DependentApp.h"

#include <cstring>

#include <Mime.h>

#include "LibAppInfo.h"

namespace {

bool
has_parenthesis(const char* text)
{
	return strchr(text, '(') != nullptr || strchr(text, ')') != nullptr;
}

} // namespace

DependentApp::Result
DependentApp::MakeEntry(
	const entry_ref& ref, LibString& entry, LibString& name, LibString& signature)
{
	BEntry file(&ref, true);
	if (file.InitCheck() != B_OK || !file.Exists())
		return kNoFile;
	char leaf[B_FILE_NAME_LENGTH];
	if (file.GetName(leaf) != B_OK)
		return kNoFile;
	name = leaf;
	char appSignature[B_MIME_TYPE_LENGTH];
	LibGetAppSignature(ref, appSignature);
	signature = appSignature;
	if (has_parenthesis((const char*)name))
		return kNameHasParenthesis;
	if (has_parenthesis((const char*)signature))
		return kSignatureHasParenthesis;
	entry = name;
	entry += " (";
	entry += (const char*)signature;
	entry += ")";
	return kEntryMade;
}
