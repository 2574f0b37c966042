#pragma once

// BVolumeRoster walks the mounted volumes in mount order, each device once.

#include <vector>

#include "Volume.h"

class BVolumeRoster {
public:
	BVolumeRoster();
	virtual ~BVolumeRoster();

	/// The next volume; B_BAD_VALUE after the last.
	status_t GetNextVolume(BVolume* volume);
	void Rewind();
	/// The volume that holds the root folder.
	status_t GetBootVolume(BVolume* volume);

private:
	std::vector<dev_t> fDevices;
	size_t fIndex;
	bool fListed;
};
