#pragma once

// Small typed values looked up in a file's resources. Each function copies
// the resource of the given id out and reports true only when it exists with
// exactly the size of its kind: 'RGBC' 4 bytes, 'RECT' 16, 'BYTE' 1,
// 'LONG' 4, 'BOOL' 1; strings ('CSTR') may have any size.

#include <GraphicsDefs.h>
#include <Rect.h>
#include <Resources.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

#include "LibString.h"

bool LibFindRGBResource(BResources& resources, const int32& id, rgb_color& color);
bool LibFindRectResource(BResources& resources, const int32& id, BRect& rect);
/// Empties text, then copies the string into it when it is not empty. text
/// must hold B_PATH_NAME_LENGTH bytes; a longer string is cut to fit.
bool LibFindStringResource(BResources& resources, const int32& id, char* text);
/// The same for a buffer of size bytes.
bool LibFindStringResource(BResources& resources, const int32& id, char* text, const size_t& size);
bool LibFindStringResource(BResources& resources, const int32& id, LibString& text);
bool LibFindShortResource(BResources& resources, const int32& id, signed char& value);
bool LibFindLongResource(BResources& resources, const int32& id, int32& value);
bool LibFindBoolResource(BResources& resources, const int32& id, bool& value);
