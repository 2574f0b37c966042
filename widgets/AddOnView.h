#pragma once

// AddOnView: one of the small areas a LibScrollView keeps beside its scroll
// bars. It owns the proxies added to it, draws them, and gives a click to
// the first proxy (in the order added) whose frame holds the point.

#include <View.h>

#include "AddOnViewProxy.h"
#include "LinkList.h"

class AddOnView : public BView {
public:
	AddOnView(BRect frame, const char* name, uint32 resizingMode, bool drawFrame);
	virtual ~AddOnView();

	/// A menu proxy's choice ("proxy", "index").
	static constexpr uint32 kProxyChoice = 'aovc';

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	/// Hands a menu proxy's choice to the proxy, when it is still here.
	void MessageReceived(BMessage* message) override;

	/// The view owns the proxy from now on (NULL is ignored).
	void AddProxy(AddOnViewProxy* proxy);
	int32
	CountProxies() const
	{
		return fProxies.Size();
	}
	AddOnViewProxy*
	ProxyAt(const int32& index)
	{
		return fProxies.Get(index);
	}

private:
	bool fDrawFrame;
	LinkList<AddOnViewProxy> fProxies;
};
