#pragma once

// BSoundPlayer: plays sounds (or what a buffer function makes) through the
// desktop's audio output. The player mixes every sound started on it into
// one stream of its format; the mixing runs on the audio thread. Start opens
// the output; with no audio device (or no application object) Start fails,
// nothing plays, and no call waits. Sounds are kept by reference while they
// play. Every method may be called from any thread.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <MediaDefs.h>
#include <SupportDefs.h>

class BSound;

namespace vn_qt {
class SoundOutput;
}

typedef int32 play_id;

class BSoundPlayer {
public:
	enum sound_player_notification {
		B_STARTED = 1,
		B_STOPPED,
		B_SOUND_DONE,
	};

	/// Fills size bytes of buffer in the player's format.
	typedef void (*BufferPlayerFunc)(
	    void* cookie, void* buffer, size_t size, const media_raw_audio_format& format);
	typedef void (*EventNotifierFunc)(void* cookie, sound_player_notification what, ...);

	BSoundPlayer(const char* name = nullptr, BufferPlayerFunc playerFunc = nullptr,
	    EventNotifierFunc eventNotifierFunc = nullptr, void* cookie = nullptr);
	BSoundPlayer(const media_raw_audio_format* format, const char* name = nullptr,
	    BufferPlayerFunc playerFunc = nullptr, EventNotifierFunc eventNotifierFunc = nullptr,
	    void* cookie = nullptr);
	virtual ~BSoundPlayer();

	status_t InitCheck();
	media_raw_audio_format Format() const;

	/// Opens the output and starts playing; B_ERROR without an audio device.
	status_t Start();
	/// Stops the output; with flush, the sounds playing are dropped as well.
	void Stop(bool block = true, bool flush = true);

	float Volume();
	void SetVolume(float volume);

	/// Starts a sound (mixed with the others); a negative error without output.
	play_id StartPlaying(BSound* sound, bigtime_t atTime = 0);
	play_id StartPlaying(BSound* sound, bigtime_t atTime, float withVolume);
	status_t SetSoundVolume(play_id sound, float newVolume);
	/// Whether the sound is still playing (or waiting to).
	bool IsPlaying(play_id id);
	status_t StopPlaying(play_id id);
	/// Waits until the sound has played; returns at once when nothing plays it.
	status_t WaitForSound(play_id id);

	bool HasData();
	void SetHasData(bool hasData);

	/// Platform extension: whether the player is started with an open output
	/// and has something to play (a sound, or its buffer function).
	bool IsPlaying();
	/// Platform extension: starts a sound that plays again from its start
	/// whenever it ends, until stopped (or SetLooping false).
	play_id vn_StartLooping(BSound* sound, float withVolume);
	status_t vn_SetLooping(play_id id, bool looping);

private:
	struct Voice {
		play_id id;
		BSound* sound;
		double position;
		float volume;
		bool looping;
	};

	void _Init(const media_raw_audio_format* format, const char* name, BufferPlayerFunc playerFunc,
	    EventNotifierFunc notifier, void* cookie);
	play_id _Start(BSound* sound, float volume, bool looping);
	static void _Fill(void* cookie, float* buffer, size_t frames);
	void _Mix(float* buffer, size_t frames);

	std::string fName;
	media_raw_audio_format fFormat;
	BufferPlayerFunc fPlayerFunc;
	EventNotifierFunc fNotifier;
	void* fCookie;
	status_t fStatus;

	std::mutex fLock;
	std::condition_variable fDone;
	std::vector<Voice> fVoices;
	std::vector<uint8> fScratch;
	vn_qt::SoundOutput* fOutput;
	float fVolume;
	bool fHasData;
	play_id fNextId;
};
