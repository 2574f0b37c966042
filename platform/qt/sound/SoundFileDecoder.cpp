/*
 * Decodes a whole sound file through libsndfile into one block of interleaved samples, either
 * float or 16-bit.
 */
#include "SoundModuleParts.h"

#include <sndfile.h>

#include <cstdlib>
#include <cstring>

#include <Errors.h>

namespace vn_qt {
namespace module {

	status_t
	DecodeFile(const char* path, off_t maxBytes, DecodedSound* sound)
	{
		SF_INFO info;
		memset(&info, 0, sizeof(info));
		SNDFILE* file = sf_open(path, SFM_READ, &info);
		if (file == nullptr)
			return B_MEDIA_BAD_FORMAT;
		status_t status = B_OK;
		int subtype = info.format & SF_FORMAT_SUBMASK;
		// Formats with more than 16 bits a sample, and the Vorbis and Opus codecs, are read as
		// float to keep their precision; the rest as short.
		bool asFloat = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE
		    || subtype == SF_FORMAT_PCM_24 || subtype == SF_FORMAT_PCM_32
		    || subtype == SF_FORMAT_VORBIS || subtype == SF_FORMAT_OPUS;
		size_t sampleBytes = asFloat ? 4 : 2;
		uint8* data = nullptr;
		size_t size = 0;
		// The channel count is checked before it is used as a divisor. Dividing maxBytes avoids an
		// overflowing product: 1000 bytes of 16-bit stereo allow 250 frames.
		if (info.channels < 1 || info.channels > 32 || info.samplerate < 1
		    || info.samplerate > 768000 || info.frames <= 0)
			status = B_MEDIA_BAD_FORMAT;
		else if (off_t(info.frames) > maxBytes / off_t(sampleBytes * info.channels))
			status = B_NO_MEMORY;
		if (status == B_OK) {
			size_t frameBytes = sampleBytes * size_t(info.channels);
			data = static_cast<uint8*>(malloc(size_t(info.frames) * frameBytes));
			if (data == nullptr)
				status = B_NO_MEMORY;
			else {
				sf_count_t read = asFloat
				    ? sf_readf_float(file, reinterpret_cast<float*>(data), info.frames)
				    : sf_readf_short(file, reinterpret_cast<short*>(data), info.frames);
				// A file shorter than its header says is accepted with the frames that were read.
				if (read <= 0)
					status = B_MEDIA_BAD_FORMAT;
				else
					size = size_t(read) * frameBytes;
			}
		}
		sf_close(file);
		if (status != B_OK) {
			free(data);
			return status;
		}
		// Filled in only on success; the caller then owns data, which came from malloc.
		sound->data = data;
		sound->size = size;
		sound->frameRate = float(info.samplerate);
		sound->channels = uint32(info.channels);
		sound->asFloat = asFloat;
		return B_OK;
	}

} // namespace module
} // namespace vn_qt
