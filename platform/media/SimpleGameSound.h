#pragma once

// BSimpleGameSound: one sound file (or buffer) that plays on a player of its
// own, optionally over and over. Without an audio device StartPlaying fails
// and nothing waits.

#include <MediaDefs.h>
#include <SoundPlayer.h>
#include <SupportDefs.h>

class BGameSoundDevice;
class BSound;
struct entry_ref;

/// The format of a game sound's buffer (as media_raw_audio_format).
typedef media_raw_audio_format gs_audio_format;

class BSimpleGameSound {
public:
	BSimpleGameSound(const entry_ref* inFile, BGameSoundDevice* device = nullptr);
	BSimpleGameSound(const char* inFile, BGameSoundDevice* device = nullptr);
	/// Plays a copy of frameCount frames of data in format.
	BSimpleGameSound(const void* data, size_t frameCount, const gs_audio_format* format,
	    BGameSoundDevice* device = nullptr);
	virtual ~BSimpleGameSound();

	status_t InitCheck() const;
	const gs_audio_format& Format() const;

	virtual status_t StartPlaying();
	virtual bool IsPlaying();
	virtual status_t StopPlaying();

	status_t SetIsLooping(bool looping);
	bool IsLooping() const;
	/// Gain 0 .. 1 (duration is not used: the change is immediate).
	status_t SetGain(float gain, bigtime_t duration = 0);
	float Gain();

private:
	BSimpleGameSound(const BSimpleGameSound&) = delete;
	BSimpleGameSound& operator=(const BSimpleGameSound&) = delete;

	void _InitPlayer();

	BSound* fSound;
	BSoundPlayer* fPlayer;
	play_id fPlayId;
	status_t fStatus;
	gs_audio_format fFormat;
	bool fLooping;
	float fGain;
};
