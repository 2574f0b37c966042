#pragma once

// AddOnViewProxy: a lightweight control drawn inside an AddOnView. It is not
// a view of its own: the rectangle it derives from is its frame within the
// hosting view, which draws it and hands it the clicks on it.

#include <Rect.h>

class BView;

class AddOnViewProxy : public BRect {
public:
	explicit AddOnViewProxy(BRect frame);
	virtual ~AddOnViewProxy();

	/// A click at where (the hosting view's coordinates); does nothing here.
	virtual void MouseDown(BView* view, BPoint where);
	/// Draws into the hosting view; does nothing here.
	virtual void Draw(BView* view);
};
