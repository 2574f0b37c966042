// The system palette's inverse table: every 15-bit colour maps to the entry
// a search of all entries finds (one in the colour's own cell first, else
// the nearest to the cell's centre, the lower index on a tie).

#include <gtest/gtest.h>

#include <GraphicsDefs.h>

TEST(SystemPalette, InverseTableMatchesAFullSearch)
{
	const color_map* map = system_colors();
	ASSERT_NE(map, nullptr);
	for (int c = 0; c < 32768; c++) {
		int r5 = (c >> 10) & 31, g5 = (c >> 5) & 31, b5 = c & 31;
		int r = (r5 << 3) + 4, g = (g5 << 3) + 4, b = (b5 << 3) + 4;
		int best = 0;
		int bestDistance = 1 << 30;
		bool bestInCell = false;
		for (int i = 0; i < 255; i++) {
			const rgb_color& p = map->color_list[i];
			bool inCell = (p.red >> 3) == r5 && (p.green >> 3) == g5 && (p.blue >> 3) == b5;
			int dr = r - p.red, dg = g - p.green, db = b - p.blue;
			int d = dr * dr + dg * dg + db * db;
			if ((inCell && !bestInCell) || (inCell == bestInCell && d < bestDistance)) {
				bestDistance = d;
				best = i;
				bestInCell = inCell;
			}
		}
		ASSERT_EQ(int(map->index_map[c]), best) << "colour cell " << c;
	}
}
