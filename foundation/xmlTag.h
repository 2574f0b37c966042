#pragma once

// xmlTag: one node of a small tag tree for lightly marked-up text. A tag has
// a name, the plain text collected inside it, its attributes, and owned
// copies of its child tags; a child also remembers the index in its parent's
// text at which it appeared. Whoever reads the markup fills the tree with
// these building operations; the text view renders it.

#include <SupportDefs.h>

#include "LibString.h"
#include "LinkList.h"
#include "xmlTagModifiers.h"

class xmlTag {
public:
	xmlTag();
	/// Copies name, content, location, attributes and every child.
	xmlTag(const xmlTag& other);
	virtual ~xmlTag();

	xmlTag& operator=(const xmlTag& other);
	/// Same name (exact case); content, children and attributes are not compared.
	bool operator==(const xmlTag& other) const;

	void SetName(const char* name);
	/// Appends c to the content; blanks are dropped while the content is empty.
	void AddContent(const char& c);
	/// Removes trailing whitespace from the content.
	void StripTrailingContent();
	/// The index in the parent's content at which this tag appeared.
	void SetParentLocation(const int32& location);
	/// Appends a copy of child.
	void AddChild(const xmlTag& child);
	/// Empties name, content, children and attributes; location 0.
	void Clear();

	const LibString&
	Name() const
	{
		return fName;
	}
	const LibString&
	Content() const
	{
		return fContent;
	}
	int32
	ParentLocation() const
	{
		return fParentLocation;
	}
	LinkList<xmlTag>&
	Children()
	{
		return fChildren;
	}
	int32
	CountChildren() const
	{
		return fChildren.Size();
	}
	xmlTagModifiers&
	Modifiers()
	{
		return fModifiers;
	}
	const xmlTagModifiers&
	Modifiers() const
	{
		return fModifiers;
	}

	virtual void PrintToStream() const;

private:
	LibString fName;
	LibString fContent;
	int32 fParentLocation;
	LinkList<xmlTag> fChildren;
	xmlTagModifiers fModifiers;
};
