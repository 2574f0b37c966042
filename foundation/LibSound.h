#pragma once

// LibSound: one sound, loaded from a file or from an archive message, that
// can be stored into an archive message and played on a player of its own.
// Playing runs in the platform's sound player thread; this class only
// starts, stops and asks it. A sound that cannot be loaded stays unloaded:
// it has no player and Play does nothing.

#include <Entry.h>
#include <MediaDefs.h>
#include <Path.h>
#include <SoundPlayer.h>

class BMessage;
class BSound;
class LibStringList;

class LibSound {
public:
	LibSound(const char* path, const char* name);
	LibSound(const BMessage& archive, const char* name);
	virtual ~LibSound();

	/// Loads the sound file (the entry set by the constructor).
	bool LoadSound(const char* path);
	/// Loads a sound stored by Archive.
	bool LoadSound(const BMessage& archive);
	/// Adds "data", "frame_rate", "channel_count", "format", "byte_order"
	/// and "buffer_size"; B_NO_INIT (nothing added) when no sound is loaded.
	status_t Archive(BMessage& archive);

	void Play();
	bool IsPlaying();
	/// Whether the sound was loaded.
	bool IsProceeding();
	void AllowMultiple(const bool& allow);

private:
	LibSound(const LibSound&) = delete;
	LibSound& operator=(const LibSound&) = delete;

	void _MakePlayer(const char* name);
	void _ReleaseSound();

	BSoundPlayer* fPlayer;
	play_id fPlayId;
	BSound* fSound;
	bool fLoaded;
	BEntry fEntry;
	entry_ref fRef;
	media_raw_audio_format fFormat;
	BPath fPath;
	bool fAllowMultiple;
};

/// Adds the leaf names of the audio files in the user's sounds folder (made
/// when missing), in name order; nothing when the folder cannot be opened.
void lib_media_sound_files(LibStringList& names);
