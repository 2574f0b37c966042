#pragma once

// Audio output streams for the sound player. Every stream runs on one audio
// thread of its own that pulls float frames from a fill function; no Qt
// types appear here. Without an application object or an audio device no
// stream opens, and nothing waits for one. With VARNOOK_AUDIO_OUTPUT=null
// every stream goes to a silent output that takes frames at the real rate
// (for tests of playing on machines without sound).

#include <stddef.h>

#include <SupportDefs.h>

namespace vn_qt {

class SoundOutput;

/// Fills frames frames of interleaved float samples (channels per frame),
/// called on the audio thread.
typedef void (*SoundFillFunc)(void* cookie, float* buffer, size_t frames);

/// Opens a stream at frameRate with channels channels; NULL when there is no
/// audio output (no application, no device, format refused).
SoundOutput* OpenSoundOutput(float frameRate, uint32 channels, SoundFillFunc fill, void* cookie);
/// Stops and closes a stream; after it returns, fill is not called again.
void CloseSoundOutput(SoundOutput* output);
/// Whether an audio output device is there (asked without opening a stream).
bool HaveSoundDevice();

} // namespace vn_qt
