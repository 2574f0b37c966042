/*
 * Stores just a shape id per cursor and points the two public cursor globals at objects living as
 * long as the program.
 */
#include "Cursor.h"

namespace {
const BCursor sDefault(B_CURSOR_ID_SYSTEM_DEFAULT);
const BCursor sIBeam(B_CURSOR_ID_I_BEAM);
}

const BCursor* B_CURSOR_SYSTEM_DEFAULT = &sDefault;
const BCursor* B_CURSOR_I_BEAM = &sIBeam;

BCursor::BCursor(BCursorID id) :
    fId(id)
{
}

BCursor::BCursor(const void*) :
    fId(B_CURSOR_ID_SYSTEM_DEFAULT)
{
}

BCursor::BCursor(const BCursor& other) = default;

BCursor::~BCursor() = default;
