#pragma once

// Formats of the media kit: raw audio as the sound player and sounds use it.

#include <stddef.h>

#include <SupportDefs.h>

/// Byte orders of samples.
enum media_byte_order {
	B_MEDIA_BIG_ENDIAN = 1,
	B_MEDIA_LITTLE_ENDIAN = 2,
	B_MEDIA_HOST_ENDIAN = B_MEDIA_LITTLE_ENDIAN,
};

/// Interleaved raw audio: frames of channel_count samples of one format.
struct media_raw_audio_format {
	/// Sample formats; the low four bits are the bytes per sample.
	enum {
		B_AUDIO_FLOAT = 0x24,
		B_AUDIO_DOUBLE = 0x28,
		B_AUDIO_INT = 0x4,
		B_AUDIO_SHORT = 0x2,
		B_AUDIO_UCHAR = 0x11,
		B_AUDIO_CHAR = 0x1,
		B_AUDIO_SIZE_MASK = 0xf,
	};

	float frame_rate;
	uint32 channel_count;
	uint32 format;
	uint32 byte_order;
	size_t buffer_size;

	/// All fields zero: "any format".
	static const media_raw_audio_format wildcard;
};

/// Bytes per sample of a format code (0 for an unknown code).
size_t vn_audio_sample_size(uint32 format);
/// Whether a format describes playable audio (known sample format and byte
/// order, 1 to 32 channels, 1 to 768000 frames per second).
bool vn_audio_format_is_valid(const media_raw_audio_format& format);
