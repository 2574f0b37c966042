// BTextView: line breaking, measuring, drawing and scrolling.
//
// A line runs from its first byte to the next line's first byte; a line that
// ends a paragraph keeps its '\n'. A text that ends with '\n' (and the empty
// text) has a last, empty line, so the caret can stand there. Lines are
// broken greedily: a line's end depends only on where it starts, so after an
// edit the lines are broken again from just before the change until a new
// line starts where an old one did; the lines after that are kept.

#include "TextView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Region.h>
#include <ScrollBar.h>
#include <Window.h>

namespace {

const char* kBullet = "\xe2\x80\xa2";
// With word wrap, a paragraph shorter than this is first measured whole:
// most paragraphs fit on one line and need no word-by-word breaking.
const int32 kQuickFitBytes = 512;
// A word longer than this is measured piece by piece, only as far as the
// line reaches, so a text without blanks wraps in linear time.
const int32 kLongWordBytes = 256;
const int32 kPieceBytes = 64;

bool
IsBlank(char c)
{
	return c == ' ' || c == '\t';
}

} // namespace

float
BTextView::_MaxWidth() const
{
	return fWordWrap ? std::max(fTextRect.Width(), 1.0f) : 1e30f;
}

float
BTextView::_Advance(int32 from, int32 to, float x) const
{
	int32 i = from;
	while (i < to) {
		char c = fText[i];
		if (c == '\t') {
			x = (std::floor(x / fTabWidth) + 1) * fTabWidth;
			i++;
			continue;
		}
		if (c == '\n') {
			i++;
			continue;
		}
		uint16 style = fStyleOfByte[i];
		int32 j = i + 1;
		while (j < to && fStyleOfByte[j] == style && fText[j] != '\t' && fText[j] != '\n')
			j++;
		const BFont& font = fStyles[style].font;
		if (fHideTyping) {
			int32 chars = 0;
			for (int32 k = i; k < j; k++) {
				if ((uint8(fText[k]) & 0xc0) != 0x80)
					chars++;
			}
			x += chars * font.StringWidth(kBullet);
		} else
			x += font.StringWidth(fText.data() + i, j - i);
		i = j;
	}
	return x;
}

int32
BTextView::_NextLineStart(int32 lineStart, float* measured) const
{
	if (measured != nullptr)
		*measured = -1;
	int32 length = TextLength();
	if (lineStart >= length)
		return length;
	size_t newline = fText.find('\n', size_t(lineStart));
	int32 paragraphEnd = newline == std::string::npos ? length : int32(newline);
	int32 after = newline == std::string::npos ? length : int32(newline) + 1;
	if (!fWordWrap)
		return after;
	float max = _MaxWidth();
	if (paragraphEnd - lineStart < kQuickFitBytes) {
		float width = _Advance(lineStart, paragraphEnd, 0);
		if (width <= max) {
			// The line's own width, unless trailing blanks are left out of it.
			if (measured != nullptr
			    && (paragraphEnd == lineStart || fText[paragraphEnd - 1] != ' '))
				*measured = width;
			return after;
		}
	}

	float x = 0;
	int32 pos = lineStart;
	while (pos < paragraphEnd) {
		// The word's end is looked for no further than a long word's
		// length: past that the word is measured and its end found piece
		// by piece.
		int32 wordEnd = pos;
		int32 scanLimit = std::min(paragraphEnd, pos + kLongWordBytes + 1);
		while (wordEnd < scanLimit && !IsBlank(fText[wordEnd]))
			wordEnd++;
		float wordRight;
		if (wordEnd - pos > kLongWordBytes) {
			// Piece by piece up to the right edge.
			int32 fit = pos;
			float fitX = x;
			int32 pieceEnd = fit;
			bool over = false;
			while (fit < paragraphEnd && !IsBlank(fText[fit])) {
				int32 limit = std::min(fit + kPieceBytes, paragraphEnd);
				pieceEnd = fit;
				while (pieceEnd < limit && !IsBlank(fText[pieceEnd]))
					pieceEnd++;
				while (pieceEnd < paragraphEnd && (uint8(fText[pieceEnd]) & 0xc0) == 0x80)
					pieceEnd++;
				float right = _Advance(fit, pieceEnd, fitX);
				if (right > max) {
					over = true;
					break;
				}
				fitX = right;
				fit = pieceEnd;
			}
			if (over) {
				if (pos > lineStart)
					return pos;
				// Break inside the piece that passes the edge, at least one
				// character per line.
				std::vector<int32> bounds { fit };
				for (int32 c = _NextChar(fit); c < pieceEnd; c = _NextChar(c))
					bounds.push_back(c);
				size_t low = 0;
				size_t high = bounds.size();
				while (high - low > 1) {
					size_t mid = (low + high) / 2;
					if (_Advance(fit, bounds[mid], fitX) <= max)
						low = mid;
					else
						high = mid;
				}
				return bounds[low] > lineStart ? bounds[low] : _NextChar(lineStart);
			}
			wordEnd = fit;
			wordRight = fitX;
		} else
			wordRight = _Advance(pos, wordEnd, x);
		int32 tokenEnd = wordEnd;
		while (tokenEnd < paragraphEnd && IsBlank(fText[tokenEnd]))
			tokenEnd++;
		if (wordRight > max && wordEnd > pos) {
			if (pos > lineStart)
				return pos;
			// One word wider than the line: break it between characters, at
			// least one character per line.
			std::vector<int32> bounds;
			for (int32 b = _NextChar(lineStart); b < wordEnd; b = _NextChar(b))
				bounds.push_back(b);
			bounds.push_back(wordEnd);
			size_t low = 0;
			size_t high = bounds.size();
			while (high - low > 1) {
				size_t mid = (low + high) / 2;
				if (_Advance(lineStart, bounds[mid], 0) <= max)
					low = mid;
				else
					high = mid;
			}
			return bounds[low];
		}
		// Blanks may hang past the right edge.
		x = _Advance(wordEnd, tokenEnd, wordRight);
		pos = tokenEnd;
	}
	return after;
}

void
BTextView::_MeasureLine(Line& line, int32 end, float measured) const
{
	if (measured >= 0)
		line.width = measured;
	else {
		int32 visibleEnd = end;
		while (visibleEnd > line.offset
		    && (fText[visibleEnd - 1] == '\n' || fText[visibleEnd - 1] == ' '))
			visibleEnd--;
		line.width = _Advance(line.offset, visibleEnd, 0);
	}

	float ascent = 0;
	float descent = 0;
	float leading = 0;
	auto include = [&](const Style& style) {
		ascent = std::max(ascent, style.height.ascent);
		descent = std::max(descent, style.height.descent);
		leading = std::max(leading, style.height.leading);
	};
	if (end > line.offset) {
		int32 last = -1;
		for (int32 i = line.offset; i < end; i++) {
			if (fStyleOfByte[i] != last) {
				last = fStyleOfByte[i];
				include(fStyles[last]);
			}
		}
	} else
		include(fHasPendingStyle ? fStyles[fPendingStyle] : _StyleAt(line.offset - 1));
	line.ascent = std::ceil(ascent);
	line.height = std::ceil(ascent + descent + leading);
}

void
BTextView::_UpdateTops(int32 fromLine)
{
	float top = 0;
	if (fromLine > 0)
		top = fLines[fromLine - 1].top + fLines[fromLine - 1].height;
	for (size_t i = size_t(std::max(fromLine, int32(0))); i < fLines.size(); i++) {
		fLines[i].top = top;
		top += fLines[i].height;
	}
}

void
BTextView::_LayoutAll()
{
	fLines.clear();
	_Relayout(0, 0, 0);
}

void
BTextView::_Relayout(int32 from, int32 oldTo, int32 delta)
{
	int32 first = 0;
	if (!fLines.empty()) {
		auto it = std::upper_bound(fLines.begin(), fLines.end(), from,
		    [](int32 offset, const Line& line) { return offset < line.offset; });
		first = std::max(int32(it - fLines.begin()) - 1, int32(0));
		// An edit at the start of a line may let its first word move up.
		if (first > 0)
			first--;
	}
	int32 start = fLines.empty() ? 0 : fLines[first].offset;
	int32 length = TextLength();
	float oldTop = fLines.empty() ? 0 : fLines[first].top;

	std::vector<Line> made;
	size_t old = size_t(first) + 1;
	size_t resume = fLines.size();
	bool synced = false;
	int32 pos = start;
	while (true) {
		if (!made.empty()) {
			// An old line from the unchanged text that starts here again
			// ends the work: it and all lines after it stay as they were.
			while (old < fLines.size()
			    && (fLines[old].offset < oldTo || fLines[old].offset + delta < pos))
				old++;
			if (old < fLines.size() && fLines[old].offset + delta == pos) {
				synced = true;
				resume = old;
				break;
			}
		}
		Line line { pos, 0, 0, 0, 0 };
		float measured;
		int32 next = _NextLineStart(pos, &measured);
		_MeasureLine(line, next, measured);
		made.push_back(line);
		if (next >= length) {
			if (pos < length && fText[length - 1] == '\n') {
				pos = length;
				continue;
			}
			break;
		}
		pos = next;
	}

	bool sameHeights = synced && resume - size_t(first) == made.size();
	if (sameHeights) {
		for (size_t i = 0; i < made.size(); i++)
			sameHeights = sameHeights && made[i].height == fLines[first + i].height;
	}
	for (size_t i = resume; i < fLines.size(); i++)
		fLines[i].offset += delta;
	fLines.erase(fLines.begin() + first, fLines.begin() + resume);
	fLines.insert(fLines.begin() + first, made.begin(), made.end());
	_UpdateTops(first);

	if (Window() == nullptr)
		return;
	// Lines whose height or position changed move everything below them.
	BRect bounds = Bounds();
	float top = fTextRect.top + std::min(oldTop, fLines[first].top);
	float bottom = bounds.bottom;
	if (sameHeights) {
		const Line& last = fLines[first + made.size() - 1];
		bottom = fTextRect.top + last.top + last.height - 1;
	}
	Invalidate(BRect(bounds.left, std::max(top, bounds.top), bounds.right, bottom));
}

// #pragma mark - Geometry

int32
BTextView::CountLines() const
{
	return int32(fLines.size());
}

int32
BTextView::CurrentLine() const
{
	return LineAt(fSelStart);
}

void
BTextView::GoToLine(int32 lineIndex)
{
	int32 offset = OffsetAt(std::clamp(lineIndex, int32(0), CountLines() - 1));
	Select(offset, offset);
	ScrollToSelection();
}

int32
BTextView::LineAt(int32 offset) const
{
	offset = std::clamp(offset, int32(0), TextLength());
	auto it = std::upper_bound(fLines.begin(), fLines.end(), offset,
	    [](int32 value, const Line& line) { return value < line.offset; });
	return std::max(int32(it - fLines.begin()) - 1, int32(0));
}

int32
BTextView::LineAt(BPoint point) const
{
	float y = point.y - fTextRect.top;
	auto it = std::upper_bound(fLines.begin(), fLines.end(), y,
	    [](float value, const Line& line) { return value < line.top; });
	return std::clamp(int32(it - fLines.begin()) - 1, int32(0), CountLines() - 1);
}

int32
BTextView::_LineEnd(int32 line) const
{
	if (line + 1 < CountLines())
		return fLines[line + 1].offset;
	return TextLength();
}

float
BTextView::_LineLeft(int32 line) const
{
	float width = fLines[line].width;
	float room = fTextRect.Width() - width;
	if (room <= 0 || fAlignment == B_ALIGN_LEFT)
		return fTextRect.left;
	if (fAlignment == B_ALIGN_RIGHT)
		return std::floor(fTextRect.right - width);
	return std::floor(fTextRect.left + room / 2);
}

BPoint
BTextView::PointAt(int32 offset, float* height) const
{
	offset = _CharStart(offset);
	int32 line = LineAt(offset);
	const Line& l = fLines[line];
	if (height != nullptr)
		*height = l.height;
	return BPoint(_LineLeft(line) + _Advance(l.offset, offset, 0), fTextRect.top + l.top);
}

int32
BTextView::OffsetAt(BPoint point) const
{
	float y = point.y - fTextRect.top;
	if (y >= _TotalHeight())
		return TextLength();
	int32 line = LineAt(point);
	const Line& l = fLines[line];
	int32 end = _LineEnd(line);
	// The caret cannot stand after a line's '\n', nor (on a wrapped line)
	// after its last character, which is where the next line begins.
	if (end > l.offset && (fText[end - 1] == '\n' || line + 1 < CountLines()))
		end = _PreviousChar(end);
	float x = point.x - _LineLeft(line);
	std::vector<int32> bounds;
	for (int32 b = l.offset; b < end; b = _NextChar(b))
		bounds.push_back(b);
	bounds.push_back(end);
	size_t low = 0;
	size_t high = bounds.size();
	while (high - low > 1) {
		size_t mid = (low + high) / 2;
		if (_Advance(l.offset, bounds[mid], 0) <= x)
			low = mid;
		else
			high = mid;
	}
	if (low + 1 < bounds.size()) {
		float left = _Advance(l.offset, bounds[low], 0);
		float right = _Advance(l.offset, bounds[low + 1], 0);
		if (x > (left + right) / 2)
			low++;
	}
	return bounds[low];
}

int32
BTextView::OffsetAt(int32 line) const
{
	if (line < 0)
		return 0;
	if (line >= CountLines())
		return TextLength();
	return fLines[line].offset;
}

float
BTextView::LineWidth(int32 lineIndex) const
{
	if (lineIndex < 0 || lineIndex >= CountLines())
		return 0;
	return fLines[lineIndex].width;
}

float
BTextView::LineHeight(int32 lineIndex) const
{
	if (lineIndex < 0 || lineIndex >= CountLines())
		return 0;
	return fLines[lineIndex].height;
}

float
BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	startLine = std::max(startLine, int32(0));
	endLine = std::min(endLine, CountLines() - 1);
	if (startLine > endLine)
		return 0;
	return fLines[endLine].top + fLines[endLine].height - fLines[startLine].top;
}

float
BTextView::_TotalHeight() const
{
	if (fLines.empty())
		return 0;
	return fLines.back().top + fLines.back().height;
}

void
BTextView::GetTextRegion(int32 startOffset, int32 endOffset, BRegion* outRegion) const
{
	if (outRegion == nullptr)
		return;
	outRegion->MakeEmpty();
	startOffset = _CharStart(startOffset);
	endOffset = _CharStart(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	if (startOffset == endOffset)
		return;
	int32 firstLine = LineAt(startOffset);
	int32 lastLine = LineAt(endOffset);
	for (int32 line = firstLine; line <= lastLine; line++) {
		const Line& l = fLines[line];
		int32 from = std::max(startOffset, l.offset);
		int32 to = std::min(endOffset, _LineEnd(line));
		if (from >= to && line != firstLine)
			continue;
		float left = _LineLeft(line);
		float x1 = left + _Advance(l.offset, from, 0);
		float x2 = left + _Advance(l.offset, to, 0);
		// A selection that goes on past the end of the line reaches the edge.
		if (endOffset > to && line < lastLine)
			x2 = std::max(x2, fTextRect.right);
		float top = fTextRect.top + l.top;
		if (x2 > x1)
			outRegion->Include(BRect(x1, top, x2 - 1, top + l.height - 1));
	}
}

// #pragma mark - Drawing

bool
BTextView::_SelectionShown() const
{
	return IsFocus() && fSelStart != fSelEnd;
}

BRect
BTextView::_CaretRect() const
{
	float height;
	BPoint p = PointAt(fSelStart, &height);
	float x = _CaretX(p.x);
	return BRect(x - 1, p.y, x + 1, p.y + height - 1);
}

float
BTextView::_CaretX(float x) const
{
	// The pixel column after the one the previous letter ends in: a
	// one-pixel line that leaves that letter whole.
	return std::floor(x) + 1;
}

void
BTextView::_InvalidateLines(int32 fromLine, int32 toLine)
{
	if (Window() == nullptr || fLines.empty())
		return;
	fromLine = std::clamp(fromLine, int32(0), CountLines() - 1);
	toLine = std::clamp(toLine, fromLine, CountLines() - 1);
	BRect bounds = Bounds();
	float top = fTextRect.top + fLines[fromLine].top;
	float bottom = fTextRect.top + fLines[toLine].top + fLines[toLine].height - 1;
	Invalidate(BRect(bounds.left, top, bounds.right, bottom));
}

void
BTextView::_InvalidateRange(int32 start, int32 end)
{
	_InvalidateLines(LineAt(start), LineAt(end));
}

void
BTextView::Draw(BRect updateRect)
{
	if (fLines.empty())
		return;
	int32 line = LineAt(BPoint(0, updateRect.top));
	for (; line < CountLines(); line++) {
		if (fTextRect.top + fLines[line].top > updateRect.bottom)
			break;
		_DrawLine(line, updateRect);
	}
	if (IsFocus() && fEditable && fCaretOn && fSelStart == fSelEnd && fActive) {
		float height;
		BPoint p = PointAt(fSelStart, &height);
		SetHighColor(_StyleAt(fSelStart - 1).color);
		float x = _CaretX(p.x);
		StrokeLine(BPoint(x, p.y), BPoint(x, p.y + height - 1));
	}
}

void
BTextView::_DrawLine(int32 line, BRect)
{
	const Line& l = fLines[line];
	int32 end = _LineEnd(line);
	float top = fTextRect.top + l.top;
	// The letters stand on the last row of the ascent, so that the descent
	// below them stays inside the line.
	float baseline = top + l.ascent - 1;
	float left = _LineLeft(line);
	rgb_color background = ViewColor();
	rgb_color highlight = tint_color(background, B_DARKEN_2_TINT);

	int32 selStart = fSelStart;
	int32 selEnd = fSelEnd;
	bool shown = _SelectionShown();
	if (fHighlightStart >= 0 && fHighlightStart < fHighlightEnd) {
		selStart = fHighlightStart;
		selEnd = fHighlightEnd;
		shown = true;
	}
	if (shown && selStart < end && selEnd > l.offset) {
		int32 from = std::max(selStart, l.offset);
		int32 to = std::min(selEnd, end);
		float x1 = left + _Advance(l.offset, from, 0);
		float x2 = left + _Advance(l.offset, to, 0);
		if (selEnd >= end && end > l.offset && fText[end - 1] == '\n')
			x2 = std::max(x2, fTextRect.right);
		if (x2 > x1) {
			SetHighColor(highlight);
			FillRect(BRect(x1, top, x2 - 1, top + l.height - 1));
		}
	}

	SetDrawingMode(B_OP_OVER);
	int32 i = l.offset;
	float x = 0;
	while (i < end) {
		char c = fText[i];
		if (c == '\n') {
			i++;
			continue;
		}
		if (c == '\t') {
			x = _Advance(i, i + 1, x);
			i++;
			continue;
		}
		uint16 style = fStyleOfByte[i];
		bool selected = shown && i >= selStart && i < selEnd;
		int32 j = i + 1;
		while (j < end && fStyleOfByte[j] == style && fText[j] != '\t' && fText[j] != '\n'
		    && (shown && j >= selStart && j < selEnd) == selected)
			j++;
		const Style& s = fStyles[style];
		BView::SetFont(&s.font);
		SetHighColor(s.color);
		SetLowColor(selected ? highlight : background);
		if (fHideTyping) {
			std::string bullets;
			for (int32 k = i; k < j; k++) {
				if ((uint8(fText[k]) & 0xc0) != 0x80)
					bullets += kBullet;
			}
			DrawString(bullets.c_str(), int32(bullets.size()), BPoint(left + x, baseline));
		} else
			DrawString(fText.data() + i, j - i, BPoint(left + x, baseline));
		x = _Advance(i, j, x);
		i = j;
	}
	SetDrawingMode(B_OP_COPY);
	SetLowColor(background);
}

void
BTextView::Highlight(int32 startOffset, int32 endOffset)
{
	startOffset = _CharStart(startOffset);
	endOffset = _CharStart(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	if (fHighlightStart == startOffset && fHighlightEnd == endOffset) {
		fHighlightStart = fHighlightEnd = -1;
	} else {
		if (fHighlightStart >= 0)
			_InvalidateRange(fHighlightStart, fHighlightEnd);
		fHighlightStart = startOffset;
		fHighlightEnd = endOffset;
	}
	_InvalidateRange(startOffset, endOffset);
}

void
BTextView::_SetCaretVisible(bool visible)
{
	if (visible == fCaretOn)
		return;
	fCaretOn = visible;
	if (Window() != nullptr && fSelStart == fSelEnd)
		Invalidate(_CaretRect());
}

// #pragma mark - Scrolling

void
BTextView::ScrollToOffset(int32 offset)
{
	if (Window() == nullptr)
		return;
	BRect bounds = Bounds();
	float height;
	BPoint p = PointAt(offset, &height);
	float x = bounds.left;
	float y = bounds.top;
	// Scrolling never goes above or left of the origin: a text rectangle
	// that starts at a negative coordinate stays where its owner put it.
	if (p.x < bounds.left)
		x = std::max(0.0f, std::floor(p.x - bounds.Width() / 3));
	else if (p.x > bounds.right - 1)
		x = std::max(0.0f, std::ceil(p.x - bounds.Width() * 2 / 3));
	// The first and last lines show with the margins of the text rectangle.
	int32 line = LineAt(offset);
	float margin = std::max(0.0f, fTextRect.top);
	float top = line == 0 ? 0 : p.y;
	float bottom = p.y + height - 1 + (line == CountLines() - 1 ? margin : 0);
	if (top < bounds.top)
		y = std::max(0.0f, top);
	else if (bottom > bounds.bottom)
		y = std::max(0.0f, bottom - bounds.Height());
	if (x != bounds.left || y != bounds.top)
		ScrollTo(BPoint(x, y));
}

void
BTextView::ScrollToSelection()
{
	if (fSelStart != fSelEnd)
		ScrollToOffset(fSelEnd);
	ScrollToOffset(fSelStart);
}

void
BTextView::_UpdateScrollBars()
{
	if (Window() == nullptr)
		return;
	BRect bounds = Bounds();
	float lineHeight = fLines.empty() ? 12 : fLines[0].height;
	if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
		float content = fTextRect.top + _TotalHeight() + std::max(0.0f, fTextRect.top);
		float range = std::max(0.0f, content - bounds.Height() - 1);
		bar->SetRange(0, range);
		bar->SetProportion(content > 0 ? std::min(1.0f, (bounds.Height() + 1) / content) : 1);
		bar->SetSteps(lineHeight, std::max(lineHeight, bounds.Height() + 1 - lineHeight));
	}
	if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
		float widest = 0;
		for (const Line& line : fLines)
			widest = std::max(widest, line.width);
		float content = std::max(fTextRect.right, fTextRect.left + widest) + 1;
		float range = std::max(0.0f, content - bounds.Width() - 1);
		bar->SetRange(0, range);
		bar->SetProportion(content > 0 ? std::min(1.0f, (bounds.Width() + 1) / content) : 1);
		bar->SetSteps(8, std::max(8.0f, bounds.Width() / 2));
	}
}

void
BTextView::FrameResized(float, float)
{
	_UpdateScrollBars();
}

void
BTextView::GetPreferredSize(float* width, float* height)
{
	BRect bounds = Bounds();
	if (width != nullptr)
		*width = bounds.Width();
	if (height != nullptr)
		*height = std::ceil(fTextRect.top + _TotalHeight() + (bounds.bottom - fTextRect.bottom));
}
