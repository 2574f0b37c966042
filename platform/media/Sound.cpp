/*
 * Holds raw samples in one memory block, either handed in by the caller or decoded from a file,
 * and serves them with their format to a player. Construction settles the status, and the
 * accessors return empty results when it is not B_OK. The object starts with one reference and
 * deletes itself when the last one is released, which also frees the block if the sound owns it.
 */
#include "Sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <Entry.h>
#include <Errors.h>
#include <Path.h>

#include "SoundModule.h"

namespace {

// Frames per buffer the player takes from a sound at a time.
const size_t kDefaultBufferFrames = 1024;

} // namespace

BSound::BSound(void* data, size_t size, const media_raw_audio_format& format, bool freeWhenDone) :
    fStatus(B_NO_INIT),
    fFormat(format),
    fData(static_cast<uint8*>(data)),
    fSize(size),
    fFreeWhenDone(freeWhenDone),
    fRefCount(1)
{
	// fData is already set at this point, so a rejected block is still freed by the destructor
	// when freeWhenDone is true.
	if (data == nullptr || size == 0 || !vn_audio_format_is_valid(format)) {
		fStatus = B_BAD_VALUE;
		return;
	}
	// Only whole frames play.
	size_t frameBytes = vn_audio_sample_size(format.format) * format.channel_count;
	// For 16-bit stereo a frame is 4 bytes: 10 bytes become 8, while 3 bytes become 0 and the
	// sound is refused.
	fSize -= fSize % frameBytes;
	fStatus = fSize > 0 ? B_OK : B_BAD_VALUE;
}

BSound::BSound(const entry_ref* soundFile, bool) :
    fStatus(B_NO_INIT),
    fFormat(media_raw_audio_format::wildcard),
    fData(nullptr),
    fSize(0),
    fFreeWhenDone(true),
    fRefCount(1)
{
	if (soundFile == nullptr) {
		fStatus = B_BAD_VALUE;
		return;
	}
	BPath path(soundFile);
	if (path.InitCheck() != B_OK) {
		fStatus = B_ENTRY_NOT_FOUND;
		return;
	}
	fStatus = _Decode(path.Path());
}

BSound::~BSound()
{
	if (fFreeWhenDone)
		free(fData);
}

status_t
BSound::_Decode(const char* path)
{
	// Decoding is the sound module's, loaded on the first sound.
	vn_qt::DecodedSound decoded;
	status_t status = vn_qt::DecodeSoundFile(path, kMaxDecodedBytes, &decoded);
	if (status != B_OK)
		return status;
	// The sound takes over the decoded block; the destructor frees it, as fFreeWhenDone is true
	// for file sounds.
	fData = static_cast<uint8*>(decoded.data);
	fSize = decoded.size;
	size_t sampleBytes = decoded.asFloat ? 4 : 2;
	fFormat.frame_rate = decoded.frameRate;
	fFormat.channel_count = decoded.channels;
	fFormat.format = decoded.asFloat ? media_raw_audio_format::B_AUDIO_FLOAT
	                                 : media_raw_audio_format::B_AUDIO_SHORT;
	fFormat.byte_order = B_MEDIA_HOST_ENDIAN;
	// For 16-bit stereo this gives 1024 * 2 * 2 = 4096 bytes.
	fFormat.buffer_size = kDefaultBufferFrames * sampleBytes * size_t(decoded.channels);
	return B_OK;
}

status_t
BSound::InitCheck()
{
	return fStatus;
}

BSound*
BSound::AcquireRef()
{
	fRefCount.fetch_add(1);
	return this;
}

bool
BSound::ReleaseRef()
{
	// fetch_sub returns the count before the drop, so 1 means this was the last reference. After
	// false the caller must not touch the sound.
	if (fRefCount.fetch_sub(1) == 1) {
		delete this;
		return false;
	}
	return true;
}

int32
BSound::RefCount() const
{
	return fRefCount.load();
}

bigtime_t
BSound::Duration() const
{
	// This also guards the divisions below, since a failed sound can have a frame size or rate of
	// zero. As an example, 88200 frames at 44100 give 2000000.
	if (fStatus != B_OK)
		return 0;
	size_t frameBytes = vn_audio_sample_size(fFormat.format) * fFormat.channel_count;
	double frames = double(fSize / frameBytes);
	return bigtime_t(frames * 1000000.0 / fFormat.frame_rate);
}

const media_raw_audio_format&
BSound::Format() const
{
	return fFormat;
}

const void*
BSound::Data() const
{
	return fStatus == B_OK ? fData : nullptr;
}

off_t
BSound::Size() const
{
	return fStatus == B_OK ? off_t(fSize) : 0;
}

bool
BSound::GetDataAt(off_t offset, void* intoBuffer, size_t bufferSize, size_t* outUsed)
{
	if (outUsed != nullptr)
		*outUsed = 0;
	if (fStatus != B_OK || intoBuffer == nullptr || offset < 0 || offset >= off_t(fSize))
		return false;
	// The last read may be short: with 8 bytes held, offset 6 and room for 4, it copies 2. Offsets
	// need not fall on a frame start.
	size_t count = std::min(bufferSize, fSize - size_t(offset));
	memcpy(intoBuffer, fData + offset, count);
	if (outUsed != nullptr)
		*outUsed = count;
	return true;
}
