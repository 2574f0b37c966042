#pragma once

// BSound: a piece of raw audio the sound player plays. A sound made from a
// file is decoded at once (WAV, AIFF, FLAC, Ogg Vorbis and the other forms
// libsndfile reads) into 16-bit or float samples held in memory; a sound made
// from data plays those bytes in the format given. Sounds are reference
// counted: the player holds a reference while it plays one, and the last
// ReleaseRef deletes the sound.

#include <atomic>

#include <MediaDefs.h>
#include <SupportDefs.h>

struct entry_ref;

class BSound {
public:
	/// Plays size bytes of data in format; with freeWhenDone the data (from
	/// malloc) is freed with the sound, else the caller keeps it alive.
	BSound(
	    void* data, size_t size, const media_raw_audio_format& format, bool freeWhenDone = false);
	/// Decodes the file; InitCheck fails when it is no sound libsndfile reads.
	BSound(const entry_ref* soundFile, bool loadIntoMemory = false);

	status_t InitCheck();
	BSound* AcquireRef();
	/// Drops one reference; the last one deletes the sound. True while the sound lives on.
	bool ReleaseRef();
	int32 RefCount() const;

	/// Length in microseconds.
	virtual bigtime_t Duration() const;
	virtual const media_raw_audio_format& Format() const;
	/// The samples (all sounds are held in memory).
	virtual const void* Data() const;
	/// Bytes of sample data.
	virtual off_t Size() const;
	/// Copies up to bufferSize bytes from offset; false past the end.
	virtual bool GetDataAt(off_t offset, void* intoBuffer, size_t bufferSize, size_t* outUsed);

	/// Largest decoded sound accepted from a file, in bytes.
	static const off_t kMaxDecodedBytes = off_t(512) * 1024 * 1024;

protected:
	virtual ~BSound();

private:
	BSound(const BSound&) = delete;
	BSound& operator=(const BSound&) = delete;

	status_t _Decode(const char* path);

	status_t fStatus;
	media_raw_audio_format fFormat;
	uint8* fData;
	size_t fSize;
	bool fFreeWhenDone;
	std::atomic<int32> fRefCount;
};
