#pragma once

// The sound part of the platform (audio output over Qt Multimedia, decoding
// sound files with libsndfile) lives in a module of its own,
// <prefix>/lib/varnook/varnook-sound.so beside the program's <prefix>/bin,
// loaded on first use: a program that plays no sound never loads those
// libraries, so it starts sooner. A program that links the module's code
// in (a self-contained one, such as the installer's pages) uses that code
// instead. No Qt types appear here.

#include <stddef.h>

#include <SupportDefs.h>

#include "QtSoundOutput.h"

namespace vn_qt {

/// A sound file's samples, decoded: frames frames of channels interleaved
/// samples, floats when asFloat, else 16-bit integers; data is malloc'ed and
/// the caller's to free.
struct DecodedSound {
	void* data = nullptr;
	size_t size = 0;
	float frameRate = 0;
	uint32 channels = 0;
	bool asFloat = false;
};

/// Decodes the sound file at path, refusing one that would take more than
/// maxBytes; B_MEDIA_BAD_FORMAT for a file that is no sound, B_NO_MEMORY for
/// one too big, B_UNSUPPORTED when the sound module cannot be loaded.
status_t DecodeSoundFile(const char* path, off_t maxBytes, DecodedSound* sound);

/// What the module offers; its entry point vn_sound_module returns it.
struct SoundModuleFunctions {
	uint32 version;
	SoundOutput* (*open)(float frameRate, uint32 channels, SoundFillFunc fill, void* cookie);
	void (*close)(SoundOutput* output);
	bool (*haveDevice)();
	status_t (*decode)(const char* path, off_t maxBytes, DecodedSound* sound);
};

/// Changes whenever SoundModuleFunctions or DecodedSound do.
const uint32 kSoundModuleVersion = 1;

} // namespace vn_qt

extern "C" const vn_qt::SoundModuleFunctions* vn_sound_module();
