#pragma once

// The functions the sound module is made of (see SoundModule.h).

#include "SoundModule.h"

namespace vn_qt {
namespace module {

	SoundOutput* OpenOutput(float frameRate, uint32 channels, SoundFillFunc fill, void* cookie);
	void CloseOutput(SoundOutput* output);
	bool HaveDevice();
	status_t DecodeFile(const char* path, off_t maxBytes, DecodedSound* sound);

} // namespace module
} // namespace vn_qt
