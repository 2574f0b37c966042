/*
 * Mixes started sounds, or the output of a buffer function, into one float stream. Start opens an
 * output that calls _Fill, which passes to _Mix for each block of frames. Starting a sound adds a
 * voice holding a reference; _Mix advances the voices and drops those that end, while StopPlaying
 * and a flushing Stop remove them early. fLock guards the voices, output, volume and data flag
 * shared with the audio thread, and fDone wakes waiters when voices go or the output closes.
 * fFormat is fixed after construction, so it is read without the lock.
 */
#include "SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Errors.h>
#include <Sound.h>

#include "QtSoundOutput.h"

namespace {

// The format of a player made without one.
const media_raw_audio_format kDefaultFormat
    = { 44100.0f, 2, media_raw_audio_format::B_AUDIO_FLOAT, B_MEDIA_HOST_ENDIAN, 4096 };

// One sample as a float in -1 .. 1.
float
ReadSample(const uint8* p, uint32 format, bool swap)
{
	uint8 b[8];
	size_t n = vn_audio_sample_size(format);
	// Samples in the other byte order are reversed into b; copying through b also avoids reading p
	// at an unaligned address.
	if (swap) {
		for (size_t i = 0; i < n; i++)
			b[i] = p[n - 1 - i];
	} else
		memcpy(b, p, n);
	switch (format) {
		case media_raw_audio_format::B_AUDIO_FLOAT: {
			float v;
			memcpy(&v, b, 4);
			// NaN or infinity becomes silence, since one such value would spoil the sum of all
			// voices in that output sample.
			return std::isfinite(v) ? v : 0.0f;
		}
		case media_raw_audio_format::B_AUDIO_DOUBLE: {
			double v;
			memcpy(&v, b, 8);
			return std::isfinite(v) ? float(v) : 0.0f;
		}
		case media_raw_audio_format::B_AUDIO_INT: {
			int32 v;
			memcpy(&v, b, 4);
			return float(v / 2147483648.0);
		}
		case media_raw_audio_format::B_AUDIO_SHORT: {
			int16 v;
			memcpy(&v, b, 2);
			// Dividing by the size of the negative range keeps the result within -1 and just under
			// 1: -32768 gives -1 and 16384 gives 0.5.
			return v / 32768.0f;
		}
		case media_raw_audio_format::B_AUDIO_UCHAR:
			// Unsigned samples have their silence at 128, so 0 gives -1 and 255 gives about 0.992.
			return (int(b[0]) - 128) / 128.0f;
		case media_raw_audio_format::B_AUDIO_CHAR:
			return int8(b[0]) / 128.0f;
		default:
			return 0.0f;
	}
}

} // namespace

BSoundPlayer::BSoundPlayer(const char* name, BufferPlayerFunc playerFunc,
    EventNotifierFunc eventNotifierFunc, void* cookie)
{
	_Init(nullptr, name, playerFunc, eventNotifierFunc, cookie);
}

BSoundPlayer::BSoundPlayer(const media_raw_audio_format* format, const char* name,
    BufferPlayerFunc playerFunc, EventNotifierFunc eventNotifierFunc, void* cookie)
{
	_Init(format, name, playerFunc, eventNotifierFunc, cookie);
}

void
BSoundPlayer::_Init(const media_raw_audio_format* format, const char* name,
    BufferPlayerFunc playerFunc, EventNotifierFunc notifier, void* cookie)
{
	fName = name != nullptr ? name : "";
	fFormat = kDefaultFormat;
	fPlayerFunc = playerFunc;
	fNotifier = notifier;
	fCookie = cookie;
	fOutput = nullptr;
	fVolume = 1.0f;
	fHasData = true;
	fNextId = 1;
	fStatus = B_OK;
	if (format != nullptr) {
		// Fields left as wildcards keep the defaults.
		if (format->frame_rate > 0)
			fFormat.frame_rate = format->frame_rate;
		if (format->channel_count > 0)
			fFormat.channel_count = format->channel_count;
		if (format->format != 0)
			fFormat.format = format->format;
		if (format->byte_order != 0)
			fFormat.byte_order = format->byte_order;
		if (format->buffer_size != 0)
			fFormat.buffer_size = format->buffer_size;
		// The check runs on the merged format, so a wildcard passes with the defaults while an
		// unknown sample code or 33 channels fails. Start then refuses to open an output.
		if (!vn_audio_format_is_valid(fFormat))
			fStatus = B_MEDIA_BAD_FORMAT;
	}
}

BSoundPlayer::~BSoundPlayer()
{
	Stop(true, true);
}

status_t
BSoundPlayer::InitCheck()
{
	return fStatus;
}

media_raw_audio_format
BSoundPlayer::Format() const
{
	return fFormat;
}

status_t
BSoundPlayer::Start()
{
	if (fStatus != B_OK)
		return fStatus;
	{
		std::lock_guard<std::mutex> guard(fLock);
		if (fOutput != nullptr)
			return B_OK;
	}
	// Opening may take a moment; the mixer is not locked meanwhile.
	vn_qt::SoundOutput* output
	    = vn_qt::OpenSoundOutput(fFormat.frame_rate, fFormat.channel_count, &_Fill, this);
	if (output == nullptr)
		return B_ERROR;
	bool extra = false;
	{
		std::lock_guard<std::mutex> guard(fLock);
		// Another thread may have opened an output while the lock was free. The first one stored
		// wins, and the later one is closed without a second B_STARTED.
		if (fOutput != nullptr)
			extra = true;
		else
			fOutput = output;
	}
	if (extra)
		vn_qt::CloseSoundOutput(output);
	else if (fNotifier != nullptr)
		fNotifier(fCookie, B_STARTED, this);
	return B_OK;
}

void
BSoundPlayer::Stop(bool, bool flush)
{
	vn_qt::SoundOutput* output;
	{
		std::lock_guard<std::mutex> guard(fLock);
		// Taking the pointer under the lock lets just one of several concurrent stops get the
		// output and send B_STOPPED. The lock must be free again before closing, because _Mix
		// needs it to finish and the close waits for _Mix.
		output = fOutput;
		fOutput = nullptr;
	}
	// Closing waits until the audio thread no longer calls the mixer, so the
	// stop is always synchronous.
	vn_qt::CloseSoundOutput(output);
	{
		std::lock_guard<std::mutex> guard(fLock);
		// Without flush the voices stay at their positions and go on when Start opens an output
		// again.
		if (flush) {
			for (Voice& voice : fVoices)
				voice.sound->ReleaseRef();
			fVoices.clear();
		}
	}
	// Waiters also wake when voices were kept, because a missing output ends their wait.
	fDone.notify_all();
	if (output != nullptr && fNotifier != nullptr)
		fNotifier(fCookie, B_STOPPED, this);
}

float
BSoundPlayer::Volume()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fVolume;
}

void
BSoundPlayer::SetVolume(float volume)
{
	std::lock_guard<std::mutex> guard(fLock);
	// std::clamp would let NaN through, so values that are not finite become normal volume. Others
	// are held to 0 .. 2, so 3 becomes 2.
	fVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 2.0f) : 1.0f;
}

play_id
BSoundPlayer::StartPlaying(BSound* sound, bigtime_t atTime)
{
	return StartPlaying(sound, atTime, 1.0f);
}

play_id
BSoundPlayer::StartPlaying(BSound* sound, bigtime_t, float withVolume)
{
	return _Start(sound, withVolume, false);
}

play_id
BSoundPlayer::vn_StartLooping(BSound* sound, float withVolume)
{
	return _Start(sound, withVolume, true);
}

play_id
BSoundPlayer::_Start(BSound* sound, float volume, bool looping)
{
	if (sound == nullptr || sound->InitCheck() != B_OK)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fLock);
	// Nothing would ever take the sound from the queue without an output.
	if (fOutput == nullptr)
		return B_NO_INIT;
	Voice voice;
	// Ids count up from 1, which keeps them apart from the negative error codes this method
	// returns.
	voice.id = fNextId++;
	if (fNextId <= 0)
		fNextId = 1;
	// The voice holds its own reference, so the caller may release the sound right after starting
	// it.
	voice.sound = sound->AcquireRef();
	voice.position = 0;
	voice.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 2.0f) : 1.0f;
	voice.looping = looping;
	fVoices.push_back(voice);
	return voice.id;
}

status_t
BSoundPlayer::SetSoundVolume(play_id id, float newVolume)
{
	std::lock_guard<std::mutex> guard(fLock);
	for (Voice& voice : fVoices) {
		if (voice.id == id) {
			voice.volume = std::isfinite(newVolume) ? std::clamp(newVolume, 0.0f, 2.0f) : 1.0f;
			return B_OK;
		}
	}
	return B_BAD_VALUE;
}

status_t
BSoundPlayer::vn_SetLooping(play_id id, bool looping)
{
	std::lock_guard<std::mutex> guard(fLock);
	for (Voice& voice : fVoices) {
		if (voice.id == id) {
			voice.looping = looping;
			return B_OK;
		}
	}
	return B_BAD_VALUE;
}

bool
BSoundPlayer::IsPlaying(play_id id)
{
	std::lock_guard<std::mutex> guard(fLock);
	for (const Voice& voice : fVoices) {
		if (voice.id == id)
			return true;
	}
	return false;
}

bool
BSoundPlayer::IsPlaying()
{
	std::lock_guard<std::mutex> guard(fLock);
	// An open output alone does not count as playing: without a buffer function there must be at
	// least one voice.
	return fOutput != nullptr && (!fVoices.empty() || fPlayerFunc != nullptr);
}

status_t
BSoundPlayer::StopPlaying(play_id id)
{
	BSound* sound = nullptr;
	{
		std::lock_guard<std::mutex> guard(fLock);
		for (auto it = fVoices.begin(); it != fVoices.end(); ++it) {
			if (it->id == id) {
				sound = it->sound;
				fVoices.erase(it);
				break;
			}
		}
		if (sound != nullptr)
			sound->ReleaseRef();
	}
	// The sound may be deleted by now, so the pointer is just compared with null to tell whether
	// the id was found.
	if (sound == nullptr)
		return B_BAD_VALUE;
	fDone.notify_all();
	return B_OK;
}

status_t
BSoundPlayer::WaitForSound(play_id id)
{
	std::unique_lock<std::mutex> guard(fLock);
	auto playing = [this, id] {
		if (fOutput == nullptr)
			return false;
		for (const Voice& voice : fVoices) {
			// A looping voice does not end by itself, so it does not hold up a waiter. An unknown
			// or finished id returns at once as well.
			if (voice.id == id && !voice.looping)
				return true;
		}
		return false;
	};
	// The wait tests the condition with fLock held and releases it while sleeping, so the audio
	// thread can go on mixing.
	fDone.wait(guard, [&] { return !playing(); });
	return B_OK;
}

bool
BSoundPlayer::HasData()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fHasData;
}

void
BSoundPlayer::SetHasData(bool hasData)
{
	std::lock_guard<std::mutex> guard(fLock);
	fHasData = hasData;
}

void
BSoundPlayer::_Fill(void* cookie, float* buffer, size_t frames)
{
	static_cast<BSoundPlayer*>(cookie)->_Mix(buffer, frames);
}

void
BSoundPlayer::_Mix(float* out, size_t frames)
{
	const uint32 channels = fFormat.channel_count;
	// Starting from silence lets voices simply add to the buffer, and leaves silence on the early
	// return or after a voice ends.
	memset(out, 0, frames * channels * sizeof(float));
	std::vector<BSound*> finished;
	std::vector<play_id> done;
	{
		std::lock_guard<std::mutex> guard(fLock);
		// Voices do not advance while the flag is off, so they resume where they were.
		if (!fHasData)
			return;
		if (fPlayerFunc != nullptr) {
			size_t sampleSize = vn_audio_sample_size(fFormat.format);
			size_t bytes = frames * channels * sampleSize;
			// The function writes in the player's format, not in float. For 512 stereo frames of
			// 16-bit samples it gets 512 * 2 * 2 = 2048 zeroed bytes. Voices are not mixed in this
			// mode.
			fScratch.assign(bytes, 0);
			fPlayerFunc(fCookie, fScratch.data(), bytes, fFormat);
			bool swap = fFormat.byte_order != B_MEDIA_HOST_ENDIAN;
			for (size_t i = 0; i < frames * channels; i++)
				out[i]
				    = ReadSample(fScratch.data() + i * sampleSize, fFormat.format, swap) * fVolume;
			return;
		}
		for (auto it = fVoices.begin(); it != fVoices.end();) {
			Voice& voice = *it;
			const media_raw_audio_format& format = voice.sound->Format();
			const uint8* data = static_cast<const uint8*>(voice.sound->Data());
			size_t sampleSize = vn_audio_sample_size(format.format);
			uint32 soundChannels = format.channel_count;
			int64 soundFrames = voice.sound->Size() / off_t(sampleSize * soundChannels);
			bool swap = format.byte_order != B_MEDIA_HOST_ENDIAN;
			// The step is in sound frames per output frame. A 22050 sound on a 44100 player moves
			// 0.5 each time, so each frame is used twice; there is no interpolation.
			double step = format.frame_rate / fFormat.frame_rate;
			float gain = voice.volume * fVolume;
			bool ended = false;
			for (size_t f = 0; f < frames; f++) {
				int64 source = int64(voice.position);
				if (source >= soundFrames) {
					if (!voice.looping || soundFrames == 0) {
						ended = true;
						break;
					}
					// fmod keeps the fraction, so the loop stays in time: position 1000.5 in a
					// sound of 1000 frames goes on at 0.5.
					voice.position = std::fmod(voice.position, double(soundFrames));
					source = int64(voice.position);
				}
				const uint8* frame = data + size_t(source) * soundChannels * sampleSize;
				for (uint32 c = 0; c < channels; c++) {
					// A mono sound goes to each output channel. Otherwise channels repeat in turn:
					// stereo on four channels gives 0, 1, 0, 1, and stereo on a mono player uses
					// channel 0.
					uint32 sc = soundChannels == 1 ? 0 : c % soundChannels;
					out[f * channels + c]
					    += ReadSample(frame + sc * sampleSize, format.format, swap) * gain;
				}
				voice.position += step;
			}
			// The second test catches a sound that ends exactly with this buffer. With 1024 frames
			// at step 1 in a 1024-frame buffer, it is done now and not one callback later.
			if (ended || (!voice.looping && int64(voice.position) >= soundFrames)) {
				finished.push_back(voice.sound);
				done.push_back(voice.id);
				it = fVoices.erase(it);
			} else
				++it;
		}
		// The reference goes before the lock does: a waiter that sees the
		// sound finished also sees it released.
		for (BSound* sound : finished)
			sound->ReleaseRef();
	}
	if (!finished.empty())
		fDone.notify_all();
	// The ids were collected so that the notifier runs after fLock is released and can call back
	// into the player.
	if (fNotifier != nullptr) {
		for (play_id id : done)
			fNotifier(fCookie, B_SOUND_DONE, id);
	}
}
