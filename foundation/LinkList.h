#pragma once

#include <new>

#include "ListNode.h"

// The program's container: a doubly linked list of heap elements with one
// built-in cursor. The list owns every element inserted into it and deletes
// it when it is removed, when the list is cleared and when the list dies;
// the UnLink operations hand an element back to the caller instead.
//
// Iteration goes through the cursor: First(), then Next() until NULL. The
// cursor index is the cursor node's position (0 = first), -1 after a failed
// search. Searches compare elements with T's operator==.
//
// Removing the cursor node steps the cursor back to the previous node (or,
// for the first node, onto the new first node), so a loop of First(),
// Remove() on a match and Next() visits every element except the one that
// follows a removed first element.
//
// Members that need more of T than a pointer (operator==, a default
// constructor and assignment for the copies) are only compiled for the
// lists that use them.
template <typename T> class LinkList {
public:
	typedef ListNode<T> Node;

	LinkList()
	    : fFirst(NULL)
	    , fLast(NULL)
	    , fCursor(NULL)
	    , fCount(0)
	    , fCursorIndex(-1)
	{
	}

	/// Deep copy: every element of other is copied.
	LinkList(const LinkList<T>& other)
	    : LinkList()
	{
		Insert(const_cast<LinkList<T>&>(other));
	}

	virtual ~LinkList() { LinkList<T>::Clear(); }

	/// Removes and deletes every element.
	virtual void Clear()
	{
		First();
		while (Remove()) { }
		fCursor = NULL;
		fCursorIndex = -1;
	}

	virtual int32 Size() const { return fCount; }

	/// Cursor to the first node (index 0); its element, NULL for an empty list.
	T* First()
	{
		fCursor = fFirst;
		fCursorIndex = 0;
		return fCursor != NULL ? fCursor->fElement : NULL;
	}

	/// Cursor one node on; its element, NULL at the end (and when the cursor is off the list).
	T* Next()
	{
		if (fCursor == NULL)
			return NULL;
		fCursor = fCursor->fNext;
		fCursorIndex++;
		return fCursor != NULL ? fCursor->fElement : NULL;
	}

	/// Appends the element, which the list owns from now on (it is deleted
	/// when no node can be allocated). The cursor does not move.
	bool Insert(T* element)
	{
		Node* node = new (std::nothrow) Node(element);
		if (node == NULL) {
			delete element;
			return false;
		}
		if (fLast == NULL) {
			fFirst = fLast = node;
		} else {
			node->fPrevious = fLast;
			fLast->fNext = node;
			fLast = node;
		}
		fCount++;
		return true;
	}

	/// Removes the cursor node and deletes its element; false when the cursor is off the list.
	bool Remove()
	{
		T* element;
		if (!UnhookCursor(element))
			return false;
		delete element;
		return true;
	}

	/// From the cursor node on (itself included), the first node whose
	/// element equals key; the cursor stays there. NULL (and index -1) when none.
	Node* FindNext(const T* key)
	{
		while (fCursor != NULL) {
			if (key != NULL && *fCursor->fElement == *key)
				return fCursor;
			Next();
		}
		fCursorIndex = -1;
		return NULL;
	}

	/// The first element equal to key (the cursor stays on it), or NULL.
	T* Get(const T* key)
	{
		First();
		Node* node = FindNext(key);
		return node != NULL ? node->fElement : NULL;
	}

	bool InList(const T* key)
	{
		First();
		return FindNext(key) != NULL;
	}

	/// The position of the first element equal to key (after Get(key)), or,
	/// for NULL, the cursor index; -1 when not found.
	int32 Position(const T* key)
	{
		if (key != NULL)
			Get(key);
		return fCursorIndex;
	}

	/// Moves the cursor to the index, clamped into the list; NULL for an empty list.
	Node* Position(const int32& index)
	{
		if (fCount == 0)
			return NULL;
		int32 target = index < 0 ? 0 : (index >= fCount ? fCount - 1 : index);
		int32 distance = 0;
		if (fCursor != NULL && fCursorIndex >= 0) {
			distance = target > fCursorIndex ? target - fCursorIndex : fCursorIndex - target;
		}
		if (fCursor != NULL && fCursorIndex >= 0 && distance < target) {
			if (target > fCursorIndex) {
				for (int32 i = 0; i < distance; i++)
					fCursor = fCursor->fNext;
			} else {
				for (int32 i = 0; i < distance; i++)
					fCursor = fCursor->fPrevious;
			}
		} else if (fCount - target < target) {
			fCursor = fLast;
			for (int32 i = 0; i < fCount - target - 1; i++)
				fCursor = fCursor->fPrevious;
		} else {
			fCursor = fFirst;
			for (int32 i = 0; i < target; i++)
				fCursor = fCursor->fNext;
		}
		fCursorIndex = target;
		return fCursor;
	}

	/// The element at the clamped index (the cursor moves there); NULL for an empty list.
	T* Get(const int32& index)
	{
		Node* node = Position(index);
		return node != NULL ? node->fElement : NULL;
	}

	/// Appends a copy of element; the argument stays the caller's.
	bool Add(T& element)
	{
		T* copy = CopyOf(element);
		if (copy == NULL)
			return false;
		return Insert(copy);
	}

	/// Removes (deletes) the first element equal to key, or with all every
	/// one; true when an element was removed.
	bool Remove(T* key, bool all)
	{
		if (key == NULL)
			return false;
		// key may itself be one of the elements: it must outlive the search,
		// so its node is unhooked at once but the element deleted last.
		T* deferred = NULL;
		bool removed = false;
		First();
		while (FindNext(key) != NULL) {
			T* element = NULL;
			UnhookCursor(element);
			if (element == key)
				deferred = element;
			else
				delete element;
			removed = true;
			if (!all)
				break;
		}
		delete deferred;
		return removed;
	}

	/// Appends a copy of every element of other (also of this list itself);
	/// stops at the first allocation failure.
	void Insert(LinkList<T>& other)
	{
		// Counting keeps a list copied onto its own end from growing forever.
		int32 count = other.fCount;
		Node* node = other.fFirst;
		for (int32 i = 0; i < count && node != NULL; i++, node = node->fNext) {
			T* copy = CopyOf(*node->fElement);
			if (copy == NULL || !Insert(copy))
				return;
		}
	}

	/// Replaces the elements by copies of other's; the new count. A list
	/// copied onto itself stays as it is.
	int32 Copy(LinkList<T>& other)
	{
		if (&other != this) {
			Clear();
			Insert(other);
		}
		return fCount;
	}

	LinkList<T>& operator=(const LinkList<T>& other)
	{
		Copy(const_cast<LinkList<T>&>(other));
		return *this;
	}

	/// With a key, first searches from the cursor on (as FindNext); then
	/// takes the cursor node out without deleting its element and returns
	/// the element (NULL when the cursor is off the list).
	T* UnLinkNext(T* key)
	{
		if (key != NULL && FindNext(key) == NULL)
			return NULL;
		T* element = NULL;
		UnhookCursor(element);
		return element;
	}

	/// UnLinkNext from the first node.
	T* UnLink(T* key)
	{
		fCursor = fFirst;
		fCursorIndex = 0;
		return UnLinkNext(key);
	}

	/// Empties the list without deleting any element.
	void UnLinkAll()
	{
		fCursor = fFirst;
		fCursorIndex = 0;
		while (fCount > 0 && UnLinkNext(NULL) != NULL) { }
		fCursor = NULL;
		fCursorIndex = -1;
	}

	/// The cursor's position (0 = first; -1 after a failed search).
	int32 CursorIndex() const { return fCursorIndex; }
	/// The element under the cursor, or NULL.
	T* Current() const { return fCursor != NULL ? fCursor->fElement : NULL; }

protected:
	/// Takes the cursor node out and deletes the node, handing its element
	/// back; the cursor steps back (or onto the new first node). False when
	/// the cursor is off the list.
	bool UnhookCursor(T*& element)
	{
		Node* node = fCursor;
		element = NULL;
		if (node == NULL)
			return false;
		if (node->fNext != NULL)
			node->fNext->fPrevious = node->fPrevious;
		else
			fLast = node->fPrevious;
		if (node->fPrevious != NULL) {
			node->fPrevious->fNext = node->fNext;
			fCursor = node->fPrevious;
			fCursorIndex--;
		} else {
			fFirst = node->fNext;
			fCursor = node->fNext;
			fCursorIndex = 0;
		}
		element = node->fElement;
		delete node;
		fCount--;
		return true;
	}

	static T* CopyOf(T& element)
	{
		T* copy = new (std::nothrow) T;
		if (copy != NULL)
			*copy = element;
		return copy;
	}

	Node* fFirst;
	Node* fLast;
	Node* fCursor;
	int32 fCount;
	int32 fCursorIndex;
};
