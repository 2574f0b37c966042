// BPoint and BRect live with the interface kit but are header-only so that
// messages can carry them; their pixel semantics are checked here.

#include <Rect.h>

#include <gtest/gtest.h>

TEST(Geometry, RectEdgesAreInclusive)
{
	BRect r(0, 0, 9, 9);
	EXPECT_TRUE(r.IsValid());
	EXPECT_EQ(r.Width(), 9);
	EXPECT_EQ(r.IntegerWidth(), 9);
	EXPECT_EQ(r.IntegerHeight(), 9);
	EXPECT_TRUE(r.Contains(BPoint(9, 9)));
	EXPECT_FALSE(r.Contains(BPoint(9.5f, 0)));
	EXPECT_TRUE(r.Intersects(BRect(9, 9, 20, 20)));
	EXPECT_FALSE(r.Intersects(BRect(10, 0, 20, 9)));
	EXPECT_FALSE(BRect().IsValid());

	EXPECT_EQ(r & BRect(5, -5, 20, 4), BRect(5, 0, 9, 4));
	EXPECT_FALSE((r & BRect(20, 20, 30, 30)).IsValid());
	EXPECT_EQ(r | BRect(-1, 5, 3, 12), BRect(-1, 0, 9, 12));
	EXPECT_EQ(r.InsetByCopy(2, 3), BRect(2, 3, 7, 6));
	EXPECT_EQ(r.OffsetByCopy(10, -1), BRect(10, -1, 19, 8));
	EXPECT_EQ(r.OffsetToCopy(BPoint(100, 50)), BRect(100, 50, 109, 59));
	EXPECT_EQ(r, BRect(0, 0, 9, 9));
	EXPECT_EQ(r.LeftBottom(), BPoint(0, 9));
	EXPECT_EQ(r.RightTop(), BPoint(9, 0));

	BPoint p(3, 4);
	EXPECT_EQ(p + BPoint(1, 1), BPoint(4, 5));
	EXPECT_EQ(p - BPoint(1, 1), BPoint(2, 3));
	p.ConstrainTo(BRect(0, 0, 2, 2));
	EXPECT_EQ(p, BPoint(2, 2));
}
