#pragma once

#include <LibString.h>

// One install group: a named selection of files the person installing can
// choose as a whole. Files name the groups they belong to, so two groups are
// the same group when their names are equal (exactly). The uid identifies the
// group in its list while the project is open and is never stored.
class GroupContext {
public:
	GroupContext();
	GroupContext(const char* name);
	GroupContext(const GroupContext& other);
	virtual ~GroupContext();

	void SetName(const char* name);
	void SetUid(const int32& uid);
	void SetDescription(const char* description);

	const LibString& Name() const { return fName; }
	int32 Uid() const { return fUid; }
	const LibString& Description() const { return fDescription; }

	/// Copies name, uid and description.
	GroupContext& operator=(const GroupContext& other);
	/// Same name, case-sensitive.
	bool operator==(const GroupContext& other) const;

	void PrintToStream() const;

private:
	LibString fName;
	int32 fUid;
	LibString fDescription;
};
