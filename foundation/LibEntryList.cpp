/*
 * Empty construction and destruction; the inherited LinkList<BEntry> does the storing.
 */
#include "LibEntryList.h"

LibEntryList::LibEntryList()
{
}

LibEntryList::~LibEntryList()
{
}
