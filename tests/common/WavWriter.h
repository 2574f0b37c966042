#pragma once

// Writes small PCM WAV files for the sound tests.

#include <cstdint>
#include <string>
#include <vector>

namespace MediaTest {

/// A 16-bit PCM WAV file of frames frames (a ramp per channel).
inline std::string
MakeWav(uint32_t rate, uint16_t channels, uint32_t frames)
{
	std::string out;
	auto u32 = [&out](uint32_t v) {
		for (int i = 0; i < 4; i++)
			out.push_back(char((v >> (8 * i)) & 0xff));
	};
	auto u16 = [&out](uint16_t v) {
		out.push_back(char(v & 0xff));
		out.push_back(char(v >> 8));
	};
	uint32_t dataBytes = frames * channels * 2;
	out += "RIFF";
	u32(36 + dataBytes);
	out += "WAVEfmt ";
	u32(16);
	u16(1);
	u16(channels);
	u32(rate);
	u32(rate * channels * 2);
	u16(uint16_t(channels * 2));
	u16(16);
	out += "data";
	u32(dataBytes);
	for (uint32_t f = 0; f < frames; f++) {
		for (uint16_t c = 0; c < channels; c++)
			u16(uint16_t(int16_t((f * 37 + c * 1000) % 20000 - 10000)));
	}
	return out;
}

} // namespace MediaTest
