/*
 * Hands out volumes from a device list read on the first GetNextVolume call and kept until Rewind.
 */
#include "VolumeRoster.h"

#include <algorithm>
#include <sys/stat.h>

#include "StoragePaths.h"

BVolumeRoster::BVolumeRoster()
	:
	fIndex(0),
	fListed(false)
{
}

BVolumeRoster::~BVolumeRoster() { }

status_t
BVolumeRoster::GetNextVolume(BVolume* volume)
{
	if (volume == nullptr)
		return B_BAD_VALUE;
	if (!fListed) {
		fDevices.clear();
		if (!vn_storage::MountedDevices(&fDevices))
			return B_ERROR;
		fListed = true;
	}
	while (fIndex < fDevices.size()) {
		// The index moves on before SetTo, so a device unmounted since the listing is skipped, not
		// tried again.
		if (volume->SetTo(fDevices[fIndex++]) == B_OK)
			return B_OK;
	}
	return B_BAD_VALUE;
}

void
BVolumeRoster::Rewind()
{
	fIndex = 0;
	// Makes the next GetNextVolume read the mounts afresh.
	fListed = false;
}

status_t
BVolumeRoster::GetBootVolume(BVolume* volume)
{
	if (volume == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	if (stat("/", &st) != 0)
		return B_ERROR;
	return volume->SetTo(st.st_dev);
}
