/*
 * Maps sample format codes to byte sizes and uses that size lookup to decide whether a whole
 * format is playable.
 */
#include "MediaDefs.h"

const media_raw_audio_format media_raw_audio_format::wildcard = { 0.0f, 0, 0, 0, 0 };

size_t
vn_audio_sample_size(uint32 format)
{
	switch (format) {
		case media_raw_audio_format::B_AUDIO_FLOAT:
		case media_raw_audio_format::B_AUDIO_INT:
			return 4;
		case media_raw_audio_format::B_AUDIO_DOUBLE:
			return 8;
		case media_raw_audio_format::B_AUDIO_SHORT:
			return 2;
		case media_raw_audio_format::B_AUDIO_UCHAR:
		case media_raw_audio_format::B_AUDIO_CHAR:
			return 1;
		default:
			return 0;
	}
}

bool
vn_audio_format_is_valid(const media_raw_audio_format& format)
{
	// Size 0 marks an unknown code, so the all-zero wildcard fails here. A NaN frame rate fails
	// the comparisons too; buffer_size is not checked.
	return vn_audio_sample_size(format.format) != 0
	    && (format.byte_order == B_MEDIA_BIG_ENDIAN || format.byte_order == B_MEDIA_LITTLE_ENDIAN)
	    && format.channel_count >= 1 && format.channel_count <= 32 && format.frame_rate >= 1.0f
	    && format.frame_rate <= 768000.0f;
}
