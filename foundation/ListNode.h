#pragma once

#include <SupportDefs.h>

template <typename T> class LinkList;

/// One link of a LinkList: the neighbours and the element. Deleting a node
/// never deletes its element; the list decides that.
template <typename T> class ListNode {
public:
	explicit ListNode(T* element)
	    : fPrevious(NULL)
	    , fElement(element)
	    , fNext(NULL)
	{
	}
	virtual ~ListNode() { }

	T* Element() const { return fElement; }
	ListNode<T>* Previous() const { return fPrevious; }
	ListNode<T>* Next() const { return fNext; }

private:
	friend class LinkList<T>;

	ListNode<T>* fPrevious;
	T* fElement;
	ListNode<T>* fNext;
};
