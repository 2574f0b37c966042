#include "Sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <Entry.h>
#include <Errors.h>
#include <Path.h>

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
	if (data == nullptr || size == 0 || !vn_audio_format_is_valid(format)) {
		fStatus = B_BAD_VALUE;
		return;
	}
	// Only whole frames play.
	size_t frameBytes = vn_audio_sample_size(format.format) * format.channel_count;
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
	SF_INFO info;
	memset(&info, 0, sizeof(info));
	SNDFILE* file = sf_open(path, SFM_READ, &info);
	if (file == nullptr)
		return B_MEDIA_BAD_FORMAT;
	status_t status = B_OK;
	int subtype = info.format & SF_FORMAT_SUBMASK;
	bool asFloat = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE
	    || subtype == SF_FORMAT_PCM_24 || subtype == SF_FORMAT_PCM_32 || subtype == SF_FORMAT_VORBIS
	    || subtype == SF_FORMAT_OPUS;
	size_t sampleBytes = asFloat ? 4 : 2;
	if (info.channels < 1 || info.channels > 32 || info.samplerate < 1 || info.samplerate > 768000
	    || info.frames <= 0)
		status = B_MEDIA_BAD_FORMAT;
	else if (off_t(info.frames) > kMaxDecodedBytes / off_t(sampleBytes * info.channels))
		status = B_NO_MEMORY;
	if (status == B_OK) {
		size_t frameBytes = sampleBytes * size_t(info.channels);
		fData = static_cast<uint8*>(malloc(size_t(info.frames) * frameBytes));
		if (fData == nullptr)
			status = B_NO_MEMORY;
		else {
			sf_count_t read = asFloat
			    ? sf_readf_float(file, reinterpret_cast<float*>(fData), info.frames)
			    : sf_readf_short(file, reinterpret_cast<short*>(fData), info.frames);
			if (read <= 0)
				status = B_MEDIA_BAD_FORMAT;
			else
				fSize = size_t(read) * frameBytes;
		}
	}
	sf_close(file);
	if (status != B_OK) {
		free(fData);
		fData = nullptr;
		fSize = 0;
		return status;
	}
	fFormat.frame_rate = float(info.samplerate);
	fFormat.channel_count = uint32(info.channels);
	fFormat.format
	    = asFloat ? media_raw_audio_format::B_AUDIO_FLOAT : media_raw_audio_format::B_AUDIO_SHORT;
	fFormat.byte_order = B_MEDIA_HOST_ENDIAN;
	fFormat.buffer_size = kDefaultBufferFrames * sampleBytes * size_t(info.channels);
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
	size_t count = std::min(bufferSize, fSize - size_t(offset));
	memcpy(intoBuffer, fData + offset, count);
	if (outUsed != nullptr)
		*outUsed = count;
	return true;
}
