/*
 * Stores the frame and supplies empty hooks for subclasses.
 */
#include "AddOnViewProxy.h"

AddOnViewProxy::AddOnViewProxy(BRect frame)
    : BRect(frame)
{
}

AddOnViewProxy::~AddOnViewProxy() { }

void
AddOnViewProxy::MouseDown(BView*, BPoint)
{
}

void
AddOnViewProxy::Draw(BView*)
{
}
