/*
 * Adds value-type members to BMessage: copying, assigning and clearing all pass to the base class.
 */
#include "xmlTagModifiers.h"

xmlTagModifiers::xmlTagModifiers() { }

xmlTagModifiers::xmlTagModifiers(const xmlTagModifiers& other) :
    BMessage(other)
{
}

xmlTagModifiers::~xmlTagModifiers() { }

void
xmlTagModifiers::Clear()
{
	// Emptying a message cannot fail.
	MakeEmpty();
}

xmlTagModifiers&
xmlTagModifiers::operator=(const xmlTagModifiers& other)
{
	BMessage::operator=(other);
	return *this;
}

// False even for an object compared with itself.
bool
xmlTagModifiers::operator==(const xmlTagModifiers&) const
{
	return false;
}
