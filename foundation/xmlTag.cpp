/*
 * Builds, copies and prints a tree of tags. AddChild stores a deep copy, so later changes to the
 * original do not reach the tree. Copying a tag recurses through its child list, whose searches
 * compare tags by name alone.
 */
#include "xmlTag.h"

#include <cstdio>

xmlTag::xmlTag() :
    fParentLocation(0)
{
}

xmlTag::xmlTag(const xmlTag& other) :
    fName(other.fName),
    fContent(other.fContent),
    fParentLocation(other.fParentLocation),
    fChildren(other.fChildren),
    fModifiers(other.fModifiers)
{
}

xmlTag::~xmlTag() { }

xmlTag&
xmlTag::operator=(const xmlTag& other)
{
	if (&other == this)
		return *this;
	fName = other.fName;
	fContent = other.fContent;
	fParentLocation = other.fParentLocation;
	fChildren = other.fChildren;
	fModifiers = other.fModifiers;
	return *this;
}

bool
xmlTag::operator==(const xmlTag& other) const
{
	return fName == other.fName;
}

void
xmlTag::SetName(const char* name)
{
	// NULL is stored as an empty name.
	fName = name != NULL ? name : "";
}

void
xmlTag::AddContent(const char& c)
{
	// Only leading blanks go: "  a b" is kept as "a b", and a leading newline stays.
	if ((c == ' ' || c == '\t') && fContent.Length() == 0)
		return;
	fContent.Concat(c);
}

void
xmlTag::StripTrailingContent()
{
	fContent.StripTrailingSpaces();
}

void
xmlTag::SetParentLocation(const int32& location)
{
	fParentLocation = location;
}

void
xmlTag::AddChild(const xmlTag& child)
{
	// Adding a tag to itself copies it as it was before the call.
	fChildren.Insert(new xmlTag(child));
}

void
xmlTag::Clear()
{
	fName = "";
	fContent = "";
	fParentLocation = 0;
	fChildren.Clear();
	fModifiers.Clear();
}

void
xmlTag::PrintToStream() const
{
	fprintf(stderr, "xmlTag: <%s>\n", (const char*)fName);
	fprintf(stderr, "\tcontents <%s>\n", (const char*)fContent);
	fprintf(stderr, "\tParent Local : %ld\n", long(fParentLocation));
	fputs(fModifiers.ToString().c_str(), stderr);
	// The list's cursor is its only state; walking it does not change the tree.
	LinkList<xmlTag>& children = const_cast<LinkList<xmlTag>&>(fChildren);
	// Prints depth first, each parent before its children. The walk leaves the child list's cursor
	// past the end, so a caller iterating the same list must start again with First().
	for (xmlTag* child = children.First(); child != NULL; child = children.Next())
		child->PrintToStream();
}
