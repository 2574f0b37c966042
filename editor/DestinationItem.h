#pragma once

// DestinationItem: one row of the destinations window, a folder's name and
// its path on this machine, coloured by kind (custom destinations red,
// common ones blue, standard folders black).

#include <ListItem.h>

#include "LibString.h"

class DestinationItem : public BListItem {
public:
	enum CustomType : int32 {
		kStandard = 0,
		kCustom = 1,
		kCommonCustom = 2,
	};

	DestinationItem();
	~DestinationItem() override;

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;

	void SetName(const char* name);
	void SetPath(const char* path);
	void SetCustom(const CustomType& type);

	const LibString&
	Name() const
	{
		return fName;
	}
	const LibString&
	Path() const
	{
		return fPath;
	}
	CustomType
	Custom() const
	{
		return fCustom;
	}

private:
	LibString fName;
	LibString fPath;
	CustomType fCustom;
};
