/*
 * Implements a plain value whose three parts are copied together while equality looks at the name
 * alone, so two groups with different uids can still be equal.
 */
#include "GroupContext.h"

#include <cstdio>

GroupContext::GroupContext()
    : fUid(0)
{
}

GroupContext::GroupContext(const char* name)
    : fName(name)
    , fUid(0)
{
}

GroupContext::GroupContext(const GroupContext& other)
    : fName(other.fName)
    , fUid(other.fUid)
    , fDescription(other.fDescription)
{
}

GroupContext::~GroupContext() { }

void GroupContext::SetName(const char* name)
{
	// NULL is stored as empty text, so a caller can clear the name with it.
	fName = name != NULL ? name : "";
}

void GroupContext::SetUid(const int32& uid)
{
	fUid = uid;
}

void GroupContext::SetDescription(const char* description)
{
	fDescription = description != NULL ? description : "";
}

GroupContext& GroupContext::operator=(const GroupContext& other)
{
	if (&other != this) {
		fName = other.fName;
		fUid = other.fUid;
		fDescription = other.fDescription;
	}
	return *this;
}

bool GroupContext::operator==(const GroupContext& other) const
{
	return fName == other.fName;
}

void GroupContext::PrintToStream() const
{
	// The cast to long matches %ld whatever type int32 is on the platform.
	fprintf(stderr, "GroupContext: %ld) name %s, desc (%s)\n", long(fUid), (const char*)fName,
	    (const char*)fDescription);
}
