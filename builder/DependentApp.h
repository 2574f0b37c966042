#pragma once

// A dependent application of a project: the text "name (signature)" with
// the program's leaf file name and its application signature. The
// installer runtime reads both back from that one text, so a name or a
// signature holding a parenthesis cannot be stored.

#include <Entry.h>

#include "LibString.h"

class DependentApp {
public:
	static constexpr const char* kNameError
		= "Application '%s' contains '(' or ')'. Unable to add it to list until parentheses "
		  "are removed.";
	static constexpr const char* kSignatureError
		= "Application '%s' signature, %s, contains '(' or ')'. Unable to add it to list until "
		  "parentheses are removed.";

	enum Result {
		kEntryMade, ///< entry holds the text to list
		kNoFile, ///< the ref names nothing readable
		kNameHasParenthesis, ///< show kNameError with the name
		kSignatureHasParenthesis ///< show kSignatureError with the name and signature
	};

	/// Forms the entry for the program (or plain file) at ref; name and
	/// signature are filled for the error texts.
	static Result MakeEntry(
		const entry_ref& ref, LibString& entry, LibString& name, LibString& signature);
};
