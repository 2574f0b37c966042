#pragma once

// BClipboard: the desktop clipboard. Data() is a message whose fields are
// MIME types with B_MIME_TYPE data; "text/plain" is exchanged with other
// programs, the other types only within this program. Lock() reads the
// desktop clipboard into Data(); Commit() writes Data() back to it. Use it
// from the GUI thread (any window or the application's handler).

#include <Message.h>

class BMessenger;

class BClipboard {
public:
	BClipboard(const char* name, bool transient = false);
	virtual ~BClipboard();

	const char* Name() const;
	bool Lock();
	void Unlock();
	bool IsLocked() const;
	status_t Clear();
	status_t Commit();
	status_t Commit(bool failIfChanged);
	status_t Revert();
	/// The clipboard's data while locked (NULL when not locked).
	BMessage* Data() const;
	uint32 LocalCount() const;
	uint32 SystemCount() const;
	status_t StartWatching(BMessenger target);
	status_t StopWatching(BMessenger target);

private:
	char* fName;
	BMessage* fData;
	int32 fLockCount;
	uint32 fCount;
};

extern BClipboard* be_clipboard;
