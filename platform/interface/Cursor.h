#pragma once

// BCursor: a pointer shape. Only the system shapes are drawn by the display;
// a cursor made from data shows as the arrow.

#include <SupportDefs.h>

enum BCursorID {
	B_CURSOR_ID_SYSTEM_DEFAULT = 1,
	B_CURSOR_ID_CONTEXT_MENU,
	B_CURSOR_ID_COPY,
	B_CURSOR_ID_CROSS_HAIR,
	B_CURSOR_ID_FOLLOW_LINK,
	B_CURSOR_ID_GRAB,
	B_CURSOR_ID_GRABBING,
	B_CURSOR_ID_HELP,
	B_CURSOR_ID_I_BEAM,
	B_CURSOR_ID_I_BEAM_HORIZONTAL,
	B_CURSOR_ID_MOVE,
	B_CURSOR_ID_NO_CURSOR,
	B_CURSOR_ID_NOT_ALLOWED,
	B_CURSOR_ID_PROGRESS,
	B_CURSOR_ID_RESIZE_EAST_WEST,
	B_CURSOR_ID_RESIZE_NORTH_SOUTH,
};

class BCursor {
public:
	BCursor(BCursorID id);
	/// From the platform's 68-byte cursor data (shown as the arrow).
	BCursor(const void* cursorData);
	BCursor(const BCursor& other);
	~BCursor();

	BCursorID
	vn_Id() const
	{
		return fId;
	}

private:
	BCursorID fId;
};

extern const BCursor* B_CURSOR_SYSTEM_DEFAULT;
extern const BCursor* B_CURSOR_I_BEAM;
