// The system colour map of 8-bit (B_CMAP8) pixels, our own 256 colours:
//   0 - 31    a grey ramp, index i = (8 i, 8 i, 8 i) (0x1b is the panel grey 216), 31 white
//   32 - 247  a 6 x 6 x 6 colour cube, 32 + 36 r + 6 g + b, levels 0, 51, ..., 255
//   248 - 254 a few desktop colours (focus blue, folder yellow, tip yellow, dark tones)
//   255       B_TRANSPARENT_MAGIC_CMAP8 (0x77, 0x74, 0x77, alpha 0)
// The inverse table maps every 15-bit colour to the nearest opaque entry.

#include <GraphicsDefs.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

color_map sMap;
std::once_flag sListOnce;
std::once_flag sOnce;

void
BuildList()
{
	sMap.id = 0;
	for (int i = 0; i < 32; i++)
		sMap.color_list[i] = make_color(uint8(i * 8), uint8(i * 8), uint8(i * 8));
	static const uint8 kLevels[6] = { 0, 51, 102, 153, 204, 255 };
	for (int r = 0; r < 6; r++) {
		for (int g = 0; g < 6; g++) {
			for (int b = 0; b < 6; b++)
				sMap.color_list[32 + r * 36 + g * 6 + b]
				    = make_color(kLevels[r], kLevels[g], kLevels[b]);
		}
	}
	sMap.color_list[248] = make_color(0, 0, 229);
	sMap.color_list[249] = make_color(255, 203, 0);
	sMap.color_list[250] = make_color(255, 255, 208);
	sMap.color_list[251] = make_color(0, 0, 128);
	sMap.color_list[252] = make_color(128, 0, 0);
	sMap.color_list[253] = make_color(0, 128, 0);
	sMap.color_list[254] = make_color(128, 128, 0);
	sMap.color_list[255] = make_color(0x77, 0x74, 0x77, 0);

	sMap.color_list[31] = make_color(255, 255, 255);
}

// The inverse tables take a moment; only converting to 8-bit pixels needs them.
void
BuildMap()
{
	std::call_once(sListOnce, BuildList);

	// Each 15-bit cell takes the entry lying in it that is nearest to its
	// centre, so every palette colour finds itself (or its twin in the same
	// cell); a cell without an entry takes the entry nearest to its centre.
	// Ties go to the lower index. Only a few entries can be nearest: the
	// cube's nearest point (its levels are a grid), the nearest greys and,
	// in the cells near them, the desktop colours, so the table is built at
	// start-up in a moment.
	// The entries lying in each cell, as chains: first[cell] is the first
	// entry, next[i] the one after entry i (-1 ends a chain), in index order.
	static int16 first[32768];
	static int16 last[32768];
	int16 next[255];
	std::fill(first, first + 32768, int16(-1));
	for (int i = 0; i < 255; i++) {
		const rgb_color& p = sMap.color_list[i];
		int cell = (p.red >> 3) << 10 | (p.green >> 3) << 5 | (p.blue >> 3);
		next[i] = -1;
		if (first[cell] < 0)
			first[cell] = int16(i);
		else
			next[last[cell]] = int16(i);
		last[cell] = int16(i);
	}
	auto distance = [](int i, int r, int g, int b) {
		const rgb_color& p = sMap.color_list[i];
		int dr = r - p.red, dg = g - p.green, db = b - p.blue;
		return dr * dr + dg * dg + db * db;
	};
	// Takes candidate for cell c (centre r, g, b) when it is nearer, or as
	// near with a lower index.
	auto consider = [&distance](int c, int candidate, int r, int g, int b) {
		int best = sMap.index_map[c];
		int d = distance(candidate, r, g, b);
		int bestDistance = distance(best, r, g, b);
		if (d < bestDistance || (d == bestDistance && candidate < best))
			sMap.index_map[c] = uint8(candidate);
	};
	auto level = [](int v) { return (v * 2 + 51) / 102; };
	for (int c = 0; c < 32768; c++) {
		int r = (((c >> 10) & 31) << 3) + 4, g = (((c >> 5) & 31) << 3) + 4, b = ((c & 31) << 3) + 4;
		if (first[c] >= 0) {
			sMap.index_map[c] = uint8(first[c]);
			for (int i = next[first[c]]; i >= 0; i = next[i])
				consider(c, i, r, g, b);
			continue;
		}
		int best = 32 + level(r) * 36 + level(g) * 6 + level(b);
		int bestDistance = distance(best, r, g, b);
		int grey = (r + g + b) / 24;
		for (int k = std::max(grey - 1, 0); k <= std::min(grey + 1, 31); k++) {
			int d = distance(k, r, g, b);
			if (d < bestDistance || (d == bestDistance && k < best)) {
				bestDistance = d;
				best = k;
			}
		}
		sMap.index_map[c] = uint8(best);
	}
	// The cube's nearest point lies at most 26 away on each axis (3 * 26 * 26
	// in all), so a desktop colour can only win in the cells whose centre is
	// within 45 of it on every axis.
	const int kReach = 45;
	for (int i = 248; i < 255; i++) {
		const rgb_color& p = sMap.color_list[i];
		for (int r5 = 0; r5 < 32; r5++) {
			int r = (r5 << 3) + 4;
			if (std::abs(r - p.red) > kReach)
				continue;
			for (int g5 = 0; g5 < 32; g5++) {
				int g = (g5 << 3) + 4;
				if (std::abs(g - p.green) > kReach)
					continue;
				for (int b5 = 0; b5 < 32; b5++) {
					int b = (b5 << 3) + 4;
					int c = r5 << 10 | g5 << 5 | b5;
					if (std::abs(b - p.blue) <= kReach && first[c] < 0)
						consider(c, i, r, g, b);
				}
			}
		}
	}
	for (int i = 0; i < 256; i++) {
		const rgb_color& p = sMap.color_list[i];
		int c = ((255 - p.red) >> 3) << 10 | ((255 - p.green) >> 3) << 5 | ((255 - p.blue) >> 3);
		sMap.inversion_map[i] = i == 255 ? uint8(255) : sMap.index_map[c];
	}
}

// The entry of one 15-bit cell, by the table's rule, without the table:
// the entries lying in the cell, else the cube's nearest point, the nearest
// greys and the desktop colours.
uint8
NearestInCell(int c)
{
	int r = (((c >> 10) & 31) << 3) + 4, g = (((c >> 5) & 31) << 3) + 4, b = ((c & 31) << 3) + 4;
	auto distance = [](int i, int r, int g, int b) {
		const rgb_color& p = sMap.color_list[i];
		int dr = r - p.red, dg = g - p.green, db = b - p.blue;
		return dr * dr + dg * dg + db * db;
	};
	int candidates[255];
	int count = 0;
	for (int i = 0; i < 255; i++) {
		const rgb_color& p = sMap.color_list[i];
		if (((p.red >> 3) << 10 | (p.green >> 3) << 5 | (p.blue >> 3)) == c)
			candidates[count++] = i;
	}
	if (count == 0) {
		auto level = [](int v) { return (v * 2 + 51) / 102; };
		candidates[count++] = 32 + level(r) * 36 + level(g) * 6 + level(b);
		int grey = (r + g + b) / 24;
		for (int k = std::max(grey - 1, 0); k <= std::min(grey + 1, 31); k++)
			candidates[count++] = k;
		for (int i = 248; i < 255; i++)
			candidates[count++] = i;
	}
	int best = candidates[0];
	int bestDistance = distance(best, r, g, b);
	for (int k = 1; k < count; k++) {
		int d = distance(candidates[k], r, g, b);
		if (d < bestDistance || (d == bestDistance && candidates[k] < best)) {
			bestDistance = d;
			best = candidates[k];
		}
	}
	return uint8(best);
}

std::atomic<bool> sMapBuilt { false };

} // namespace

uint8
vn_system_color_index(uint8 red, uint8 green, uint8 blue)
{
	int c = (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3);
	if (sMapBuilt.load(std::memory_order_acquire))
		return sMap.index_map[c];
	std::call_once(sListOnce, BuildList);
	return NearestInCell(c);
}

const rgb_color*
vn_system_color_list()
{
	std::call_once(sListOnce, BuildList);
	return sMap.color_list;
}

const color_map*
system_colors()
{
	std::call_once(sOnce, [] {
		BuildMap();
		sMapBuilt.store(true, std::memory_order_release);
	});
	return &sMap;
}
