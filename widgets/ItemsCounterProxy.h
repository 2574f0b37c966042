#pragma once

// ItemsCounterProxy: "<n> items", right-aligned in an add-on area.

#include <SupportDefs.h>

#include "AddOnViewProxy.h"
#include "LibString.h"

class ItemsCounterProxy : public AddOnViewProxy {
public:
	/// view is the hosting view to redraw (NULL: none yet).
	ItemsCounterProxy(BRect frame, BView* view);
	virtual ~ItemsCounterProxy();

	void Draw(BView* view) override;

	/// Shows "<n> items" and redraws the proxy.
	void SetNumberOfItems(const long& n);
	const char*
	Text() const
	{
		return fText;
	}

private:
	LibString fText;
	BView* fView;
};
