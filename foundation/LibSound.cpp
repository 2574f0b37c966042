/*
 * Loads audio into a reference-counted BSound and plays it through a BSoundPlayer owned by the
 * object. Both constructors load first and build the player afterwards, because the player is
 * created with the format taken from the loaded sound. Archive and the message form of LoadSound
 * share the field names below, so what one writes the other can read back. Play reuses the one
 * player and may swap the held sound for a fresh one from the file when voices overlap. A separate
 * function lists the audio files of the user's sounds folder.
 */
#include "LibSound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <Directory.h>
#include <FindDirectory.h>
#include <Message.h>
#include <MimeType.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Sound.h>
#include <TypeConstants.h>

#include "LibStringList.h"

namespace {

const char* const kDataField = "data";
const char* const kFrameRateField = "frame_rate";
const char* const kChannelCountField = "channel_count";
const char* const kFormatField = "format";
const char* const kByteOrderField = "byte_order";
const char* const kBufferSizeField = "buffer_size";

} // namespace

LibSound::LibSound(const char* path, const char* name) :
    fPlayer(nullptr),
    fPlayId(-1),
    fSound(nullptr),
    fLoaded(false),
    fFormat(media_raw_audio_format::wildcard),
    fAllowMultiple(false)
{
	if (path == nullptr)
		return;
	fPath.SetTo(path);
	// The second argument follows a symbolic link, so fEntry and fRef name the file itself; Play
	// later reopens the sound through fRef.
	fEntry.SetTo(path, true);
	if (fEntry.InitCheck() != B_OK || !fEntry.Exists() || fEntry.GetRef(&fRef) != B_OK)
		return;
	if (LoadSound(path)) {
		fLoaded = true;
		_MakePlayer(name);
	}
}

LibSound::LibSound(const BMessage& archive, const char* name) :
    fPlayer(nullptr),
    fPlayId(-1),
    fSound(nullptr),
    fLoaded(false),
    fFormat(media_raw_audio_format::wildcard),
    fAllowMultiple(false)
{
	if (LoadSound(archive)) {
		fLoaded = true;
		_MakePlayer(name);
	}
}

LibSound::~LibSound()
{
	if (fLoaded)
		_ReleaseSound();
	if (fPlayer != nullptr) {
		fPlayer->Stop(true, true);
		delete fPlayer;
	}
}

void
LibSound::_MakePlayer(const char* name)
{
	fPlayer = new BSoundPlayer(&fFormat, name);
	fPlayer->SetVolume(1.0f);
}

void
LibSound::_ReleaseSound()
{
	// Gives up this object's reference instead of deleting, since others may hold the BSound too.
	// Clearing the pointer makes a second call do nothing.
	if (fSound != nullptr)
		fSound->ReleaseRef();
	fSound = nullptr;
}

bool
LibSound::LoadSound(const char* path)
{
	entry_ref ref = fRef;
	if (path != nullptr) {
		BEntry entry(path, true);
		if (entry.InitCheck() != B_OK || !entry.Exists() || entry.GetRef(&ref) != B_OK)
			return false;
	}
	BSound* sound = new BSound(&ref, true);
	if (sound->InitCheck() != B_OK) {
		sound->ReleaseRef();
		return false;
	}
	// The held sound is given up only after the new one has passed InitCheck, so a failed load
	// leaves the old sound and format in place.
	_ReleaseSound();
	fSound = sound;
	fFormat = sound->Format();
	return true;
}

bool
LibSound::LoadSound(const BMessage& archive)
{
	const void* data = nullptr;
	ssize_t size = 0;
	float frameRate = 0;
	int32 channels = 0, format = 0, byteOrder = 0, bufferSize = 0;
	if (archive.FindData(kDataField, B_ANY_TYPE, &data, &size) != B_OK || size <= 0
	    || archive.FindFloat(kFrameRateField, &frameRate) != B_OK
	    || archive.FindInt32(kChannelCountField, &channels) != B_OK
	    || archive.FindInt32(kFormatField, &format) != B_OK
	    || archive.FindInt32(kByteOrderField, &byteOrder) != B_OK
	    || archive.FindInt32(kBufferSizeField, &bufferSize) != B_OK)
		return false;
	media_raw_audio_format soundFormat;
	soundFormat.frame_rate = frameRate;
	soundFormat.channel_count = uint32(channels);
	soundFormat.format = uint32(format);
	soundFormat.byte_order = uint32(byteOrder);
	soundFormat.buffer_size = size_t(uint32(bufferSize));
	// channels is tested while still signed: -1 would have become a huge count in the cast to
	// uint32.
	if (channels <= 0 || !vn_audio_format_is_valid(soundFormat))
		return false;
	// FindData's pointer leads into the archive's own storage, so the sound needs its own copy. It
	// comes from malloc because the BSound, told so by its last argument, releases it with free();
	// the failure path therefore releases only the sound.
	void* copy = malloc(size_t(size));
	if (copy == nullptr)
		return false;
	memcpy(copy, data, size_t(size));
	BSound* sound = new BSound(copy, size_t(size), soundFormat, true);
	if (sound->InitCheck() != B_OK) {
		sound->ReleaseRef();
		return false;
	}
	_ReleaseSound();
	fSound = sound;
	fFormat = sound->Format();
	return true;
}

status_t
LibSound::Archive(BMessage& archive)
{
	if (!fLoaded || fSound == nullptr)
		return B_NO_INIT;
	const media_raw_audio_format& format = fSound->Format();
	// Each step runs only while the ones before it succeeded. A failure part-way leaves the fields
	// added so far in archive.
	status_t status
	    = archive.AddData(kDataField, B_ANY_TYPE, fSound->Data(), ssize_t(fSound->Size()), true, 1);
	if (status == B_OK)
		status = archive.AddFloat(kFrameRateField, format.frame_rate);
	if (status == B_OK)
		status = archive.AddInt32(kChannelCountField, int32(format.channel_count));
	if (status == B_OK)
		status = archive.AddInt32(kFormatField, int32(format.format));
	if (status == B_OK)
		status = archive.AddInt32(kByteOrderField, int32(format.byte_order));
	if (status == B_OK)
		status = archive.AddInt32(kBufferSizeField, int32(format.buffer_size));
	return status;
}

void
LibSound::Play()
{
	if (!fLoaded || fPlayer == nullptr || fSound == nullptr)
		return;
	bool playing = IsPlaying();
	if (playing && !fAllowMultiple)
		return;
	if (playing && fEntry.InitCheck() == B_OK) {
		// A fresh sound from the file for the next voice; one made from an
		// archive (or a file gone meanwhile) plays again as it is.
		BSound* fresh = new BSound(&fRef, true);
		if (fresh->InitCheck() == B_OK) {
			_ReleaseSound();
			fSound = fresh;
		} else
			fresh->ReleaseRef();
	}
	if (!fPlayer->IsPlaying()) {
		fPlayer->Stop();
		fPlayer->Start();
	}
	fPlayId = fPlayer->StartPlaying(fSound);
}

bool
LibSound::IsPlaying()
{
	if (!fLoaded || fPlayer == nullptr)
		return false;
	// fPlayId is -1 until the first StartPlaying, so the test above 0 keeps an id that was never
	// given from being asked about.
	return fPlayer->IsPlaying() || (fPlayId > 0 && fPlayer->IsPlaying(fPlayId));
}

bool
LibSound::IsProceeding()
{
	return fLoaded;
}

void
LibSound::AllowMultiple(const bool& allow)
{
	fAllowMultiple = allow;
}

void
lib_media_sound_files(LibStringList& names)
{
	BPath folder;
	if (find_directory(B_USER_SOUNDS_DIRECTORY, &folder, true) != B_OK)
		return;
	BDirectory directory(folder.Path());
	if (directory.InitCheck() != B_OK)
		return;
	// Names are gathered first so that they can be sorted; strings compare by bytes, so "Zap"
	// comes before "alarm".
	std::vector<std::string> found;
	BEntry entry;
	while (directory.GetNextEntry(&entry, true) == B_OK) {
		BNode node(&entry);
		BNodeInfo info(&node);
		char type[B_MIME_TYPE_LENGTH];
		if (node.InitCheck() != B_OK || info.InitCheck() != B_OK || info.GetType(type) != B_OK)
			continue;
		BMimeType mime(type);
		BMimeType super;
		// Compares the part before the slash: audio/x-wav has the supertype audio and is listed.
		if (mime.GetSupertype(&super) != B_OK || super.Type() == nullptr
		    || strcmp(super.Type(), "audio") != 0)
			continue;
		char name[B_FILE_NAME_LENGTH];
		if (entry.GetName(name) == B_OK)
			found.push_back(name);
	}
	// Listed in name order, as the platform's folders list their entries.
	std::sort(found.begin(), found.end());
	for (const std::string& name : found)
		names.Add(name.c_str());
}
