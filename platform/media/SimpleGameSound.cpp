/*
 * Wraps one sound and a private player behind a small start and stop interface. Each constructor
 * ends with a failure status or builds a BSound and hands over to _InitPlayer, which creates the
 * player in the sound's own format. The status then guards the control methods, since fPlayer may
 * be null after a failure. Looping and gain are remembered here, so they apply to the current play
 * as well as to later ones.
 */
#include "SimpleGameSound.h"

#include <cstdlib>
#include <cstring>

#include <Entry.h>
#include <Errors.h>
#include <Sound.h>

BSimpleGameSound::BSimpleGameSound(const entry_ref* inFile, BGameSoundDevice*) :
    fSound(nullptr),
    fPlayer(nullptr),
    fPlayId(-1),
    fStatus(B_NO_INIT),
    fFormat(media_raw_audio_format::wildcard),
    fLooping(false),
    fGain(1.0f)
{
	if (inFile == nullptr) {
		fStatus = B_BAD_VALUE;
		return;
	}
	fSound = new BSound(inFile, true);
	_InitPlayer();
}

BSimpleGameSound::BSimpleGameSound(const char* inFile, BGameSoundDevice*) :
    fSound(nullptr),
    fPlayer(nullptr),
    fPlayId(-1),
    fStatus(B_NO_INIT),
    fFormat(media_raw_audio_format::wildcard),
    fLooping(false),
    fGain(1.0f)
{
	entry_ref ref;
	if (inFile == nullptr || get_ref_for_path(inFile, &ref) != B_OK) {
		fStatus = B_ENTRY_NOT_FOUND;
		return;
	}
	fSound = new BSound(&ref, true);
	_InitPlayer();
}

BSimpleGameSound::BSimpleGameSound(
    const void* data, size_t frameCount, const gs_audio_format* format, BGameSoundDevice*) :
    fSound(nullptr),
    fPlayer(nullptr),
    fPlayId(-1),
    fStatus(B_NO_INIT),
    fFormat(media_raw_audio_format::wildcard),
    fLooping(false),
    fGain(1.0f)
{
	if (data == nullptr || format == nullptr || frameCount == 0
	    || !vn_audio_format_is_valid(*format)) {
		fStatus = B_BAD_VALUE;
		return;
	}
	size_t frameBytes = vn_audio_sample_size(format->format) * format->channel_count;
	// Dividing the limit avoids overflow in the multiplication below. With 16-bit stereo a frame
	// is 4 bytes, so at most 134217728 frames pass.
	if (frameCount > BSound::kMaxDecodedBytes / frameBytes) {
		fStatus = B_NO_MEMORY;
		return;
	}
	size_t size = frameCount * frameBytes;
	void* copy = malloc(size);
	if (copy == nullptr) {
		fStatus = B_NO_MEMORY;
		return;
	}
	memcpy(copy, data, size);
	// The sound now owns the copy and frees it, even if its own check fails.
	fSound = new BSound(copy, size, *format, true);
	_InitPlayer();
}

void
BSimpleGameSound::_InitPlayer()
{
	fStatus = fSound->InitCheck();
	if (fStatus != B_OK) {
		// This drops the creating reference, which deletes the sound. The null pointer keeps the
		// destructor from releasing it again.
		fSound->ReleaseRef();
		fSound = nullptr;
		return;
	}
	fFormat = fSound->Format();
	fPlayer = new BSoundPlayer(&fFormat, "game sound");
	fStatus = fPlayer->InitCheck();
}

BSimpleGameSound::~BSimpleGameSound()
{
	// Deleting the player closes its output and drops the references its voices hold; this
	// object's own reference goes afterwards.
	delete fPlayer;
	if (fSound != nullptr)
		fSound->ReleaseRef();
}

status_t
BSimpleGameSound::InitCheck() const
{
	return fStatus;
}

const gs_audio_format&
BSimpleGameSound::Format() const
{
	return fFormat;
}

status_t
BSimpleGameSound::StartPlaying()
{
	if (fStatus != B_OK)
		return fStatus;
	// A game sound restarts from its beginning.
	if (fPlayId > 0)
		fPlayer->StopPlaying(fPlayId);
	// Start returns B_OK at once when the output is already open, so calling it on every play is
	// fine. It has to come before the sound is queued, because the player refuses sounds without
	// an output.
	status_t status = fPlayer->Start();
	if (status != B_OK)
		return status;
	fPlayId = fLooping ? fPlayer->vn_StartLooping(fSound, fGain)
	                   : fPlayer->StartPlaying(fSound, 0, fGain);
	// Play ids are positive, so any other value is an error code to pass on.
	return fPlayId > 0 ? B_OK : status_t(fPlayId);
}

bool
BSimpleGameSound::IsPlaying()
{
	return fStatus == B_OK && fPlayId > 0 && fPlayer->IsPlaying(fPlayId);
}

status_t
BSimpleGameSound::StopPlaying()
{
	if (fStatus != B_OK)
		return fStatus;
	if (fPlayId > 0)
		fPlayer->StopPlaying(fPlayId);
	fPlayId = -1;
	return B_OK;
}

status_t
BSimpleGameSound::SetIsLooping(bool looping)
{
	if (fStatus != B_OK)
		return fStatus;
	fLooping = looping;
	// A running play takes the new mode at once; otherwise the stored flag is used at the next
	// start.
	if (fPlayId > 0)
		fPlayer->vn_SetLooping(fPlayId, looping);
	return B_OK;
}

bool
BSimpleGameSound::IsLooping() const
{
	return fLooping;
}

status_t
BSimpleGameSound::SetGain(float gain, bigtime_t)
{
	if (fStatus != B_OK)
		return fStatus;
	fGain = gain < 0 ? 0 : (gain > 1 ? 1 : gain);
	if (fPlayId > 0)
		fPlayer->SetSoundVolume(fPlayId, fGain);
	return B_OK;
}

float
BSimpleGameSound::Gain()
{
	return fGain;
}
