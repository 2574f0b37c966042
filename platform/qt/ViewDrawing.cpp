// BView's drawing calls: they paint into the window's backing store through
// the painter its port has set up for the view (translation to the view's
// coordinates, clipping to what of the view shows). Coordinates name pixel
// centres: a rectangle's edges are both included, so a fill covers
// (width + 1) x (height + 1) pixels; lines include their end points. Lines
// and rectangles are drawn without anti-aliasing, curves and text with it.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstring>

#include <Bitmap.h>
#include <Picture.h>
#include <Polygon.h>
#include <Region.h>
#include <View.h>
#include <ViewState.h>
#include <Window.h>

#include "QtBitmapImage.h"
#include "QtFont.h"
#include "WindowPort.h"

namespace {

// Without keepAlpha the colour is made opaque, so modes that do not blend ignore an alpha value
// set on the view's colours.
QColor
ToQColor(rgb_color c, bool keepAlpha)
{
	return QColor(c.red, c.green, c.blue, keepAlpha ? c.alpha : 255);
}

// A pattern is eight rows of eight bits; 0xff in all of them means only the high colour, 0x00 only
// the low one.
bool
IsSolid(const pattern& p, uint8 value)
{
	for (int i = 0; i < 8; i++) {
		if (p.data[i] != value)
			return false;
	}
	return true;
}

// Sets the painter's brush (and composition) for filling with pattern p in
// the view's drawing mode; false when nothing would be drawn.
bool
SetupPaint(QPainter* painter, const vn_gui::ViewState& state, const pattern& p, QBrush* brush)
{
	drawing_mode mode = state.drawingMode;
	rgb_color high = state.highColor;
	rgb_color low = state.lowColor;
	bool solidHigh = IsSolid(p, 0xff);
	bool solidLow = IsSolid(p, 0x00);
	// Some modes below leave another composition mode on the painter after the caller is done, so
	// each call starts by setting the normal one.
	painter->setCompositionMode(QPainter::CompositionMode_SourceOver);

	QColor ink;
	QColor paper;
	bool paperShows = false;
	switch (mode) {
		// Both kinds of bits are painted, set ones in the high colour and clear ones in the low
		// colour.
		case B_OP_COPY:
			ink = ToQColor(high, false);
			paper = ToQColor(low, false);
			paperShows = true;
			break;
		case B_OP_OVER:
		case B_OP_SELECT:
			// Clear bits leave the background as it is in this mode, so a pattern of nothing but
			// clear bits has nothing to draw.
			if (solidLow)
				return false;
			ink = ToQColor(high, false);
			break;
		case B_OP_ERASE:
			if (solidLow)
				return false;
			// Erasing paints the low colour where the pattern has its set bits.
			ink = ToQColor(low, false);
			break;
		case B_OP_INVERT:
			if (solidLow)
				return false;
			// The result comes from the pixels already there, turned into their opposites; the
			// black ink has no influence on the colour.
			painter->setCompositionMode(QPainter::RasterOp_NotDestination);
			ink = QColor(0, 0, 0);
			break;
		case B_OP_ALPHA:
			ink = ToQColor(high, true);
			paper = ToQColor(low, true);
			paperShows = state.sourceAlpha == B_PIXEL_ALPHA ? false : true;
			// With constant alpha the high colour's alpha holds for the whole pattern: a high
			// alpha of 64 gives the low colour 64 too, whatever its own.
			if (state.sourceAlpha == B_CONSTANT_ALPHA)
				paper.setAlpha(high.alpha);
			break;
		case B_OP_BLEND:
			ink = ToQColor(high, false);
			// 128 of 255 is about one half, so each painted pixel ends up midway between the ink
			// and what was there.
			ink.setAlpha(128);
			paper = ToQColor(low, false);
			paper.setAlpha(128);
			paperShows = true;
			break;
		case B_OP_ADD:
			painter->setCompositionMode(QPainter::CompositionMode_Plus);
			ink = ToQColor(high, false);
			break;
		case B_OP_SUBTRACT:
			painter->setCompositionMode(QPainter::CompositionMode_Difference);
			ink = ToQColor(high, false);
			break;
		case B_OP_MIN:
			// Darken keeps the smaller value of each colour channel separately, and Lighten, used
			// for B_OP_MAX, the larger; the result can be a colour that neither side had.
			painter->setCompositionMode(QPainter::CompositionMode_Darken);
			ink = ToQColor(high, false);
			break;
		case B_OP_MAX:
			painter->setCompositionMode(QPainter::CompositionMode_Lighten);
			ink = ToQColor(high, false);
			break;
	}
	// A pattern of one colour needs no tile, and a plain colour brush is enough.
	if (solidHigh) {
		*brush = QBrush(ink);
		return true;
	}
	if (solidLow) {
		*brush = QBrush(paperShows ? paper : ink);
		return true;
	}
	QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 8; x++) {
			// The highest bit is the leftmost pixel: a row of 0xaa sets x 0, 2, 4 and 6.
			bool set = (p.data[y] & (0x80 >> x)) != 0;
			// Where the paper does not show, clear bits become fully transparent pixels, so the
			// background stays visible between the set ones.
			QColor c = set ? ink : (paperShows ? paper : QColor(0, 0, 0, 0));
			tile.setPixel(x, y, c.rgba());
		}
	}
	*brush = QBrush(tile);
	return true;
}

// A BRect from (0, 0) to (9, 4) has Width() 9 and Height() 4 but covers 10 by 5 pixels, hence the
// + 1.
QRectF
FillRectF(BRect r)
{
	return QRectF(r.left, r.top, r.Width() + 1, r.Height() + 1);
}

// Lines may run right to left or upward. Without the swap their rectangle would have a negative
// size, and insetting it would go the wrong way.
BRect
Normalized(BRect r)
{
	if (r.left > r.right)
		std::swap(r.left, r.right);
	if (r.top > r.bottom)
		std::swap(r.top, r.bottom);
	return r;
}

} // namespace

// Records a call while a picture is open and returns from the caller.
#define VN_RECORD(...)                                                                             \
	if (fRecorder != nullptr) {                                                                    \
		fRecorder->Picture()->vn_Append(__VA_ARGS__);                                              \
		return;                                                                                    \
	}

// Leaves the calling method when the view cannot be drawn to now, and otherwise declares the local
// painter. It has to come after VN_RECORD, so that a call being recorded does not paint as well.
#define VN_PAINTER()                                                                               \
	if (!_BeginDrawing())                                                                          \
		return;                                                                                    \
	QPainter* painter = fWindow->vn_Port()->Painter();

void
BView::FillRect(BRect rect, pattern p)
{
	// The arguments are captured by value, because the picture can be played long after this call
	// has returned. Recording comes before the checks below; they run when the recorded call is
	// played on the view v.
	VN_RECORD([rect, p](BView* v) { v->FillRect(rect, p); });
	if (!rect.IsValid())
		return;
	VN_PAINTER();
	QBrush brush;
	if (!SetupPaint(painter, *fState, p, &brush))
		return;
	painter->setRenderHint(QPainter::Antialiasing, false);
	painter->fillRect(FillRectF(rect), brush);
}

// Nothing is recorded here: with an open picture, FillRect records each rectangle by itself.
void
BView::FillRegion(BRegion* region, pattern p)
{
	if (region == nullptr)
		return;
	for (int32 i = 0; i < region->CountRects(); i++)
		FillRect(region->RectAt(i), p);
}

// Neither the view's drawing mode nor a pattern plays a part here. Inverting the same rectangle
// twice brings back the old pixels.
void
BView::InvertRect(BRect rect)
{
	VN_RECORD([rect](BView* v) { v->InvertRect(rect); });
	if (!rect.IsValid())
		return;
	VN_PAINTER();
	painter->setRenderHint(QPainter::Antialiasing, false);
	painter->setCompositionMode(QPainter::RasterOp_NotDestination);
	painter->fillRect(FillRectF(rect), QColor(0, 0, 0));
	painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void
BView::StrokeLine(BPoint toPoint, pattern p)
{
	// The other overload moves the pen to the end point, so successive calls draw a connected
	// line.
	StrokeLine(fState->penLocation, toPoint, p);
}

void
BView::StrokeLine(BPoint start, BPoint end, pattern p)
{
	// The pen moves even while a picture is being recorded; otherwise a following
	// StrokeLine(toPoint) would be recorded with the wrong start.
	fState->penLocation = end;
	VN_RECORD([start, end, p](BView* v) { v->StrokeLine(start, end, p); });
	VN_PAINTER();
	QBrush brush;
	if (!SetupPaint(painter, *fState, p, &brush))
		return;
	painter->setRenderHint(QPainter::Antialiasing, false);
	float size = fState->penSize;
	if (start.x == end.x || start.y == end.y) {
		// Straight lines are rectangles of the pen's width, end points included.
		float grow = size > 1 ? (size - 1) / 2 : 0;
		// With pen size 3, a line from (2, 10) to (8, 10) grows by 1 on either side and fills x 2
		// to 8 and y 9 to 11, which is 7 by 3 pixels.
		BRect r = Normalized(BRect(start, end));
		if (start.y == end.y)
			r.InsetBy(0, -grow);
		else
			r.InsetBy(-grow, 0);
		r.top = std::floor(r.top);
		r.left = std::floor(r.left);
		painter->fillRect(FillRectF(r), brush);
		return;
	}
	// The pen is made from the brush, so sloped lines show the pattern too. A round cap is used
	// only for pens wider than one pixel.
	QPen pen(brush, size > 1 ? size : 1, Qt::SolidLine,
	    size > 1 && fState->lineCap == B_ROUND_CAP ? Qt::RoundCap : Qt::FlatCap,
	    fState->lineJoin == B_ROUND_JOIN
	        ? Qt::RoundJoin
	        : (fState->lineJoin == B_BEVEL_JOIN ? Qt::BevelJoin : Qt::MiterJoin));
	painter->setPen(pen);
	painter->setBrush(Qt::NoBrush);
	// Coordinates name pixels while the painter counts from their corners; adding 0.5 runs the
	// line through the centres.
	painter->drawLine(QPointF(start.x + 0.5, start.y + 0.5), QPointF(end.x + 0.5, end.y + 0.5));
	painter->setPen(Qt::NoPen);
	if (size <= 1) {
		// The end points are part of the line.
		painter->fillRect(QRectF(std::floor(start.x), std::floor(start.y), 1, 1), brush);
		painter->fillRect(QRectF(std::floor(end.x), std::floor(end.y), 1, 1), brush);
	}
}

void
BView::StrokeRect(BRect rect, pattern p)
{
	VN_RECORD([rect, p](BView* v) { v->StrokeRect(rect, p); });
	if (!rect.IsValid())
		return;
	VN_PAINTER();
	QBrush brush;
	if (!SetupPaint(painter, *fState, p, &brush))
		return;
	painter->setRenderHint(QPainter::Antialiasing, false);
	// The pen is rounded to whole pixels and is at least 1 wide, so that the four edges meet
	// without gaps.
	float size = std::max(1.0f, std::round(fState->penSize));
	float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
	// Four edges inside the rectangle that do not overlap (so that an
	// inverting stroke inverts each pixel once).
	if (r - l + 1 <= 2 * size || b - t + 1 <= 2 * size) {
		// The rectangle is too small to have an inside: with a pen of 2, one that is 4 pixels wide
		// consists of its edges alone and is filled as a whole.
		painter->fillRect(FillRectF(rect), brush);
		return;
	}
	// For a rectangle from (0, 0) to (9, 9) and a pen of 2, the top edge takes rows 0 and 1, the
	// bottom edge rows 8 and 9, and the sides only rows 2 to 7.
	painter->fillRect(QRectF(l, t, r - l + 1, size), brush);
	painter->fillRect(QRectF(l, b - size + 1, r - l + 1, size), brush);
	painter->fillRect(QRectF(l, t + size, size, b - t + 1 - 2 * size), brush);
	painter->fillRect(QRectF(r - size + 1, t + size, size, b - t + 1 - 2 * size), brush);
}

namespace {

// Curves are anti-aliased; their outline runs through the pixel centres.
void
StrokePath(QPainter* painter, const QBrush& brush, float penSize, const QPainterPath& path)
{
	// Smoothing is switched on for this path alone and off again at the end, along with the pen.
	painter->setRenderHint(QPainter::Antialiasing, true);
	painter->setBrush(Qt::NoBrush);
	painter->setPen(QPen(brush, penSize > 1 ? penSize : 1));
	painter->drawPath(path);
	painter->setPen(Qt::NoPen);
	painter->setRenderHint(QPainter::Antialiasing, false);
}

// The caller chooses the smoothing: round shapes ask for it, while FillPolygon goes without, since
// it draws an unsmoothed outline over the edge.
void
FillPath(QPainter* painter, const QBrush& brush, const QPainterPath& path, bool antialias)
{
	painter->setRenderHint(QPainter::Antialiasing, antialias);
	painter->setPen(Qt::NoPen);
	painter->fillPath(path, brush);
	painter->setRenderHint(QPainter::Antialiasing, false);
}

// For edges 0 and 9 this runs from 0.5 to 9.5, from one pixel centre to the other, so it is 9 wide
// where FillRectF gives 10. A pen of 1 then covers exactly the outer pixels.
QRectF
StrokeRectF(BRect r)
{
	return QRectF(r.left + 0.5, r.top + 0.5, r.Width(), r.Height());
}

} // namespace

void
BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	VN_RECORD([=](BView* v) { v->StrokeRoundRect(rect, xRadius, yRadius, p); });
	if (!rect.IsValid())
		return;
	VN_PAINTER();
	QBrush brush;
	if (!SetupPaint(painter, *fState, p, &brush))
		return;
	QPainterPath path;
	path.addRoundedRect(StrokeRectF(rect), xRadius, yRadius);
	StrokePath(painter, brush, fState->penSize, path);
}

void
BView::FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	VN_RECORD([=](BView* v) { v->FillRoundRect(rect, xRadius, yRadius, p); });
	if (!rect.IsValid())
		return;
	VN_PAINTER();
	QBrush brush;
	if (!SetupPaint(painter, *fState, p, &brush))
		return;
	QPainterPath path;
	// The full pixel area is used here, not the one through the centres, so the filled shape
	// reaches as far out as the stroked one does with a pen of 1.
	path.addRoundedRect(FillRectF(rect), xRadius, yRadius);
	FillPath(painter, brush, path, true);
}

void
BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p)
{
	// The radii count from the centre pixel: centre x 10 with radius 5 spans 5 to 15, which is 11
	// pixels.
	StrokeEllipse(
	    BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void
BView::StrokeEllipse(BRect rect, pattern p)
{
	VN_RECORD([rect, p](BView* v) { v->StrokeEllipse(rect, p); });
	if (!rect.IsValid())
		return;
	VN_PAINTER();
	QBrush brush;
	if (!SetupPaint(painter, *fState, p, &brush))
		return;
	QPainterPath path;
	path.addEllipse(StrokeRectF(rect));
	StrokePath(painter, brush, fState->penSize, path);
}

void
BView::FillEllipse(BPoint center, float xRadius, float yRadius, pattern p)
{
	FillEllipse(
	    BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void
BView::FillEllipse(BRect rect, pattern p)
{
	VN_RECORD([rect, p](BView* v) { v->FillEllipse(rect, p); });
	if (!rect.IsValid())
		return;
	VN_PAINTER();
	QBrush brush;
	if (!SetupPaint(painter, *fState, p, &brush))
		return;
	QPainterPath path;
	path.addEllipse(FillRectF(rect));
	FillPath(painter, brush, path, true);
}

void
BView::StrokeArc(
    BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle, pattern p)
{
	StrokeArc(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius),
	    startAngle, arcAngle, p);
}

void
BView::StrokeArc(BRect rect, float startAngle, float arcAngle, pattern p)
{
	VN_RECORD([=](BView* v) { v->StrokeArc(rect, startAngle, arcAngle, p); });
	if (!rect.IsValid())
		return;
	VN_PAINTER();
	QBrush brush;
	if (!SetupPaint(painter, *fState, p, &brush))
		return;
	QPainterPath path;
	QRectF r = StrokeRectF(rect);
	// Moves to the start of the arc first; arcTo alone would join it to the path's origin with a
	// straight line. Angles are in degrees, counter-clockwise from three o'clock.
	path.arcMoveTo(r, startAngle);
	path.arcTo(r, startAngle, arcAngle);
	StrokePath(painter, brush, fState->penSize, path);
}

void
BView::FillArc(
    BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle, pattern p)
{
	FillArc(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius),
	    startAngle, arcAngle, p);
}

void
BView::FillArc(BRect rect, float startAngle, float arcAngle, pattern p)
{
	VN_RECORD([=](BView* v) { v->FillArc(rect, startAngle, arcAngle, p); });
	if (!rect.IsValid())
		return;
	VN_PAINTER();
	QBrush brush;
	if (!SetupPaint(painter, *fState, p, &brush))
		return;
	QPainterPath path;
	QRectF r = FillRectF(rect);
	// Starting at the centre makes arcTo draw one radius to the start of the arc, and closing the
	// path adds the other, so the filled shape is a slice.
	path.moveTo(r.center());
	path.arcTo(r, startAngle, arcAngle);
	path.closeSubpath();
	FillPath(painter, brush, path, true);
}

void
BView::StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p)
{
	BPoint points[3] = { p1, p2, p3 };
	StrokePolygon(points, 3, true, p);
}

// The rectangle is not needed for drawing and is ignored.
void
BView::StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, BRect, pattern p)
{
	StrokeTriangle(p1, p2, p3, p);
}

void
BView::FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p)
{
	BPoint points[3] = { p1, p2, p3 };
	FillPolygon(points, 3, p);
}

void
BView::FillTriangle(BPoint p1, BPoint p2, BPoint p3, BRect, pattern p)
{
	FillTriangle(p1, p2, p3, p);
}

void
BView::StrokePolygon(const BPolygon* polygon, bool closed, pattern p)
{
	if (polygon == nullptr)
		return;
	StrokePolygon(polygon->Points(), polygon->CountPoints(), closed, p);
}

void
BView::StrokePolygon(const BPoint* points, int32 count, bool closed, pattern p)
{
	// Nothing is recorded as a polygon here; an open picture gets the single lines through
	// StrokeLine.
	if (points == nullptr || count <= 0)
		return;
	// Each edge is a line with its end points, as StrokeLine draws it.
	BPoint pen = fState->penLocation;
	for (int32 i = 0; i + 1 < count; i++)
		StrokeLine(points[i], points[i + 1], p);
	// Two points have just one edge, and closing them would draw it again backwards, which an
	// inverting mode would undo.
	if (closed && count > 2)
		StrokeLine(points[count - 1], points[0], p);
	// A single point has no edge and is drawn as a line of zero length, a dot of the pen's size.
	if (count == 1)
		StrokeLine(points[0], points[0], p);
	// Each StrokeLine moved the pen; stroking a polygon must leave it where it was.
	fState->penLocation = pen;
}

void
BView::FillPolygon(const BPolygon* polygon, pattern p)
{
	if (polygon == nullptr)
		return;
	FillPolygon(polygon->Points(), polygon->CountPoints(), p);
}

void
BView::FillPolygon(const BPoint* points, int32 count, pattern p)
{
	if (points == nullptr || count <= 0)
		return;
	// The recorded call needs points of its own, as the caller's array may be gone when the
	// picture is played.
	std::vector<BPoint> copy(points, points + count);
	VN_RECORD([copy, p](BView* v) { v->FillPolygon(copy.data(), int32(copy.size()), p); });
	{
		VN_PAINTER();
		QBrush brush;
		if (!SetupPaint(painter, *fState, p, &brush))
			return;
		QPolygonF polygon;
		for (const BPoint& point : copy)
			polygon << QPointF(point.x + 0.5, point.y + 0.5);
		QPainterPath path;
		path.addPolygon(polygon);
		path.closeSubpath();
		FillPath(painter, brush, path, false);
	}
	// The filled area includes its outline, as on the platform.
	if (fState->drawingMode != B_OP_INVERT) {
		// Not done when inverting, because the outline would turn pixels of the fill back again.
		// The pen size is set to 1 just for the outline and restored, so a wide pen does not
		// enlarge the filled shape.
		float size = fState->penSize;
		fState->penSize = 1;
		StrokePolygon(copy.data(), count, true, p);
		fState->penSize = size;
	}
}

// #pragma mark - Text

void
BView::DrawString(const char* string, escapement_delta* delta)
{
	// A null string becomes length 0, which the last overload ignores.
	DrawString(string, string != nullptr ? int32(strlen(string)) : 0, fState->penLocation, delta);
}

void
BView::DrawString(const char* string, int32 length, escapement_delta* delta)
{
	DrawString(string, length, fState->penLocation, delta);
}

void
BView::DrawString(const char* string, BPoint point, escapement_delta* delta)
{
	DrawString(string, string != nullptr ? int32(strlen(string)) : 0, point, delta);
}

void
BView::DrawString(const char* string, int32 length, BPoint point, escapement_delta*)
{
	if (string == nullptr || length <= 0)
		return;
	// The length counts bytes and is an upper limit: the text ends at a zero byte that comes
	// earlier.
	int32 n = 0;
	while (n < length && string[n] != '\0')
		n++;
	std::string text(string, n);
	// The pen moves along the baseline, which a rotated font turns
	// counter-clockwise around the starting point.
	float advance = fState->font.StringWidth(text.c_str());
	float rotation = fState->font.Rotation();
	double radians = double(rotation) * M_PI / 180.0;
	// With rotation 90 and an advance of 30, a string drawn at (100, 100) leaves the pen at (100,
	// 70), since up means a smaller y.
	fState->penLocation = rotation == 0 ? BPoint(point.x + advance, point.y)
	                                    : BPoint(point.x + float(advance * std::cos(radians)),
	                                        point.y - float(advance * std::sin(radians)));
	// The pen has moved already, so strings recorded one after the other still line up. The text
	// is captured as a copy.
	VN_RECORD([text, point](BView* v) { v->DrawString(text.c_str(), point); });
	VN_PAINTER();
	QColor color;
	// Text has no pattern, so a mode only picks the colour: the low one for erasing, the high one
	// with its alpha for B_OP_ALPHA, and the opaque high one in the default case.
	switch (fState->drawingMode) {
		case B_OP_ERASE:
			color = ToQColor(fState->lowColor, false);
			break;
		case B_OP_ALPHA:
			color = ToQColor(fState->highColor, true);
			break;
		case B_OP_INVERT:
			painter->setCompositionMode(QPainter::RasterOp_NotDestination);
			color = QColor(0, 0, 0);
			break;
		default:
			color = ToQColor(fState->highColor, false);
			break;
	}
	if (fState->drawingMode != B_OP_INVERT)
		painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
	painter->setFont(vn_gui::QtFontFor(fState->font));
	painter->setPen(color);
	// The baseline lies under the pixel row y: the letters stand on that row.
	if (rotation == 0)
		painter->drawText(QPointF(point.x, point.y + 1), QString::fromUtf8(text.c_str()));
	else {
		// Screen y grows downward, so counter-clockwise is a negative angle.
		painter->save();
		// Turning around the translated origin keeps the starting point fixed. The one-pixel shift
		// of the baseline is then applied in the turned coordinates, and restore() brings back the
		// view's own translation and clipping.
		painter->translate(point.x, point.y);
		painter->rotate(-rotation);
		painter->drawText(QPointF(0, 1), QString::fromUtf8(text.c_str()));
		painter->restore();
	}
	painter->setPen(Qt::NoPen);
	painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The character is a single byte, so it has to be ASCII to be valid UTF-8 by itself.
void
BView::DrawChar(char c)
{
	char s[2] = { c, 0 };
	DrawString(s);
}

void
BView::DrawChar(char c, BPoint point)
{
	char s[2] = { c, 0 };
	DrawString(s, point);
}

// #pragma mark - Bitmaps

void
BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fState->penLocation);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == nullptr)
		return;
	BRect bounds = bitmap->Bounds();
	// Source and destination have the same size, so the bitmap is drawn unscaled with its left top
	// corner at the given point.
	DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}

void
BView::DrawBitmap(const BBitmap* bitmap, BRect destRect)
{
	if (bitmap == nullptr)
		return;
	DrawBitmap(bitmap, bitmap->Bounds(), destRect);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BRect srcRect, BRect destRect)
{
	if (bitmap == nullptr || !bitmap->IsValid() || !srcRect.IsValid() || !destRect.IsValid())
		return;
	QImage image = vn_qt::ImageFromBitmap(bitmap);
	if (image.isNull())
		return;
	if (fRecorder != nullptr) {
		// The picture keeps its own copy of the pixels.
		QImage copy = image.copy();
		BRect bounds = bitmap->Bounds();
		// Playing the picture builds a bitmap from the kept pixels and draws it through the
		// ordinary path, so the mode of the view it is played on applies. Rows are copied one at a
		// time because the two row lengths may differ.
		fRecorder->Picture()->vn_Append([copy, bounds, srcRect, destRect](BView* v) {
			BBitmap again(bounds, B_RGBA32);
			QImage rgba = copy.convertToFormat(QImage::Format_ARGB32);
			for (int y = 0; y < rgba.height(); y++)
				memcpy(static_cast<uint8*>(again.Bits()) + y * again.BytesPerRow(),
				    rgba.constScanLine(y),
				    size_t(std::min(rgba.bytesPerLine(), qsizetype(again.BytesPerRow()))));
			v->DrawBitmap(&again, srcRect, destRect);
		});
		return;
	}
	VN_PAINTER();
	BRect bounds = bitmap->Bounds();
	// The image's pixels count from 0, while the bitmap's bounds may start elsewhere: with
	// bounds.left 10, a source from 10 to 19 reads image columns 0 to 9.
	QRectF source(srcRect.left - bounds.left, srcRect.top - bounds.top, srcRect.Width() + 1,
	    srcRect.Height() + 1);
	switch (fState->drawingMode) {
		case B_OP_COPY:
			// Copying ignores alpha, except the transparent magic colour,
			// which stays see-through as on the platform's common use.
			painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
			// Going through RGB32 drops the alpha and makes every pixel opaque. Bitmaps in other
			// colour spaces skip this, so transparent pixels in their image stay transparent.
			if (bitmap->ColorSpace() == B_RGBA32)
				image = image.convertToFormat(QImage::Format_RGB32)
				            .convertToFormat(QImage::Format_ARGB32);
			break;
		case B_OP_INVERT:
			painter->setCompositionMode(QPainter::RasterOp_NotDestination);
			break;
		default:
			painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
			break;
	}
	// When the two rectangles differ in size, the image is scaled to fill the destination.
	painter->drawImage(FillRectF(destRect), image, source);
	painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The asynchronous forms simply forward to DrawBitmap, so their drawing is done when they return.
void
BView::DrawBitmapAsync(const BBitmap* bitmap)
{
	DrawBitmap(bitmap);
}

void
BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	DrawBitmap(bitmap, where);
}

void
BView::DrawBitmapAsync(const BBitmap* bitmap, BRect destRect)
{
	DrawBitmap(bitmap, destRect);
}

void
BView::DrawBitmapAsync(const BBitmap* bitmap, BRect srcRect, BRect destRect)
{
	DrawBitmap(bitmap, srcRect, destRect);
}

void
BView::CopyBits(BRect src, BRect dest)
{
	// The window is tested here because the image is read before VN_PAINTER makes its own check.
	if (fWindow == nullptr || !src.IsValid() || !dest.IsValid())
		return;
	QImage copy;
	{
		// The pixels are copied out before anything is painted, so source and destination may
		// overlap.
		const QImage& image = fWindow->vn_Port()->vn_Image();
		qreal scale = image.devicePixelRatio();
		BPoint offset = _OffsetInWindow() + fState->origin;
		// The backing image is in device pixels: at scale 2, window x 10 with a width of 50 pixels
		// becomes x 20 and width 100.
		QRect r(qRound((src.left + offset.x) * scale), qRound((src.top + offset.y) * scale),
		    qRound((src.Width() + 1) * scale), qRound((src.Height() + 1) * scale));
		copy = image.copy(r);
		// Carries the scale over to the copy, so the painter takes it at its size in view
		// coordinates.
		copy.setDevicePixelRatio(scale);
	}
	VN_PAINTER();
	// Replaces the destination's pixels instead of blending with them, whatever the view's drawing
	// mode.
	painter->setCompositionMode(QPainter::CompositionMode_Source);
	painter->drawImage(FillRectF(dest), copy);
	painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}
