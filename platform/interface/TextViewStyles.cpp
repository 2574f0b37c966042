// BTextView: fonts and colours. Each byte of the text has the index of its
// style in a palette; runs are stretches of bytes with the same index.

#include "TextView.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <new>

namespace {

// Copies only the attributes whose bit is set in mode, so a caller can change the size of a range
// and let each run keep its own family. A mode of 0 leaves target as it was.
void
MergeFont(BFont& target, const BFont& source, uint32 mode)
{
	if ((mode & B_FONT_ALL) == B_FONT_ALL) {
		target = source;
		return;
	}
	if ((mode & B_FONT_FAMILY_AND_STYLE) != 0) {
		font_family family;
		font_style style;
		source.GetFamilyAndStyle(&family, &style);
		target.SetFamilyAndStyle(family, style);
	}
	if ((mode & B_FONT_SIZE) != 0)
		target.SetSize(source.Size());
	if ((mode & B_FONT_SHEAR) != 0)
		target.SetShear(source.Shear());
	if ((mode & B_FONT_ROTATION) != 0)
		target.SetRotation(source.Rotation());
	if ((mode & B_FONT_SPACING) != 0)
		target.SetSpacing(source.Spacing());
	if ((mode & B_FONT_ENCODING) != 0)
		target.SetEncoding(source.Encoding());
	if ((mode & B_FONT_FACE) != 0)
		target.SetFace(source.Face());
	if ((mode & B_FONT_FLAGS) != 0)
		target.SetFlags(source.Flags());
}

} // namespace

// #pragma mark - Styles

uint16
BTextView::_StyleIndex(const BFont& font, const rgb_color& color)
{
	for (size_t i = 0; i < fStyles.size(); i++) {
		if (fStyles[i].font == font && fStyles[i].color == color)
			return uint16(i);
	}
	// A palette that is full (it is compacted before each styling call)
	// gives the text's first style rather than overflow its index.
	if (fStyles.size() > 0xffff)
		return 0;
	Style style;
	style.font = font;
	style.color = color;
	// The height is measured once for each new entry; a Style merged from another one still
	// carries the old font's height.
	font.GetHeight(&style.height);
	fStyles.push_back(style);
	return uint16(fStyles.size() - 1);
}

// Drops the styles no byte uses and renumbers the rest in order of first use. With five styles and
// bytes 3, 3, 1 the new palette is old 0, 3, 1 and the bytes become 1, 1, 2. Indices taken before
// the call are stale afterwards.
void
BTextView::_CompactStyles()
{
	std::vector<int32> map(fStyles.size(), -1);
	std::vector<Style> used;
	// Style 0 stays first: it styles an empty text.
	map[0] = 0;
	used.push_back(fStyles[0]);
	for (uint16& index : fStyleOfByte) {
		if (map[index] < 0) {
			map[index] = int32(used.size());
			used.push_back(fStyles[index]);
		}
		index = uint16(map[index]);
	}
	// The pending style may be used by no byte yet, so it is kept and renumbered here; otherwise
	// fPendingStyle would point at another entry or past the end.
	if (fHasPendingStyle) {
		if (map[fPendingStyle] < 0) {
			map[fPendingStyle] = int32(used.size());
			used.push_back(fStyles[fPendingStyle]);
		}
		fPendingStyle = uint16(map[fPendingStyle]);
	}
	fStyles = used;
}

// The reference points into fStyles and holds only until the palette grows or is replaced. Offsets
// outside the text are clamped: with five bytes, 5 reads byte 4 and -1 reads byte 0.
const BTextView::Style&
BTextView::_StyleAt(int32 offset) const
{
	if (fStyleOfByte.empty())
		return fStyles[0];
	offset = std::clamp(offset, int32(0), TextLength() - 1);
	return fStyles[fStyleOfByte[offset]];
}

void
BTextView::_ApplyStyle(
    int32 start, int32 end, const BFont* font, uint32 mode, const rgb_color* color)
{
	// Works on a copy, so a palette entry that other bytes share is not changed. The height is not
	// updated here; _StyleIndex or the caller does that.
	auto merged = [&](const Style& old) {
		Style style = old;
		if (font != nullptr)
			MergeFont(style.font, *font, mode);
		if (color != nullptr)
			style.color = *color;
		return style;
	};
	if (!fStylable || fText.empty()) {
		// One style for everything.
		Style style = merged(fText.empty() ? fStyles[0] : _StyleAt(0));
		style.font.GetHeight(&style.height);
		// The palette shrinks to one entry, so each byte's index must go to 0 and the pending
		// style, an index into the old palette, must be dropped.
		fStyles.assign(1, style);
		std::fill(fStyleOfByte.begin(), fStyleOfByte.end(), 0);
		fHasPendingStyle = false;
		return;
	}
	if (start == end) {
		// Stylable, nothing selected: the style waits for the next typed text.
		Style style = merged(fHasPendingStyle ? fStyles[fPendingStyle] : _StyleAt(start - 1));
		// A style already pending was the base for the merge, so successive calls add up, such as
		// a size and then a colour.
		fPendingStyle = _StyleIndex(style.font, style.color);
		fHasPendingStyle = true;
		return;
	}
	// Maps old index to new index, so merging and searching happen once for each distinct style in
	// the range, not once for each byte.
	std::map<uint16, uint16> done;
	for (int32 i = start; i < end; i++) {
		uint16 old = fStyleOfByte[i];
		auto it = done.find(old);
		if (it == done.end()) {
			Style style = merged(fStyles[old]);
			it = done.emplace(old, _StyleIndex(style.font, style.color)).first;
		}
		fStyleOfByte[i] = it->second;
	}
}

void
BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	SetFontAndColor(fSelStart, fSelEnd, font, mode, color);
}

void
BTextView::SetFontAndColor(
    int32 startOffset, int32 endOffset, const BFont* font, uint32 mode, const rgb_color* color)
{
	startOffset = _CharStart(startOffset);
	endOffset = _CharStart(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	if (fStyles.size() > kMaxStyles)
		_CompactStyles();
	bool pendingOnly = fStylable && !fText.empty() && startOffset == endOffset;
	_ApplyStyle(startOffset, endOffset, font, mode, color);
	if (pendingOnly)
		return;
	if (fStylable && !fText.empty())
		_Relayout(startOffset, endOffset, 0);
	else
		_LayoutAll();
	Invalidate();
	_UpdateScrollBars();
}

void
BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
	const Style& style = _StyleAt(offset);
	if (font != nullptr)
		*font = style.font;
	if (color != nullptr)
		*color = style.color;
}

void
BTextView::GetFontAndColor(
    BFont* font, uint32* sameProperties, rgb_color* color, bool* sameColor) const
{
	const Style& first = fHasPendingStyle ? fStyles[fPendingStyle] : _StyleAt(fSelStart);
	if (font != nullptr)
		*font = first.font;
	if (color != nullptr)
		*color = first.color;
	bool fontSame = true;
	bool colorSame = true;
	// An empty selection skips the loop and reports everything as the same. The font answer is all
	// or nothing: a difference in size alone already gives 0.
	for (int32 i = fSelStart; i < fSelEnd; i++) {
		const Style& s = fStyles[fStyleOfByte[i]];
		fontSame = fontSame && s.font == first.font;
		colorSame = colorSame && s.color == first.color;
	}
	if (sameProperties != nullptr)
		*sameProperties = fontSame ? B_FONT_ALL : 0;
	if (sameColor != nullptr)
		*sameColor = colorSame;
}

void
BTextView::SetRunArray(int32 startOffset, int32 endOffset, const text_run_array* runs)
{
	if (runs == nullptr || runs->count <= 0)
		return;
	startOffset = _CharStart(startOffset);
	endOffset = _CharStart(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	if (!fStylable) {
		SetFontAndColor(0, TextLength(), &runs->runs[0].font, B_FONT_ALL, &runs->runs[0].color);
		return;
	}
	if (fStyles.size() > kMaxStyles)
		_CompactStyles();
	for (int32 i = 0; i < runs->count; i++) {
		// A run reaches to the next run's offset, the last one to endOffset. With a range of 10 to
		// 20 and offsets 0 and 4, the runs fill 10 to 14 and 14 to 20. The clamps leave a run
		// empty when its successor starts before it.
		int32 from = startOffset + std::max(runs->runs[i].offset, int32(0));
		int32 to = i + 1 < runs->count ? startOffset + runs->runs[i + 1].offset : endOffset;
		from = std::min(from, endOffset);
		to = std::clamp(to, from, endOffset);
		uint16 index = _StyleIndex(runs->runs[i].font, runs->runs[i].color);
		std::fill(fStyleOfByte.begin() + from, fStyleOfByte.begin() + to, index);
	}
	_Relayout(startOffset, endOffset, 0);
	Invalidate();
	_UpdateScrollBars();
}

text_run_array*
BTextView::RunArray(int32 startOffset, int32 endOffset, int32* length) const
{
	startOffset = _CharStart(startOffset);
	endOffset = _CharStart(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	// Pairs of an offset counted from startOffset and a style index. An empty range still gives
	// one run, so the caller learns the style at that point.
	std::vector<std::pair<int32, uint16>> runs;
	if (startOffset == endOffset || fStyleOfByte.empty())
		runs.push_back({ 0,
		    fStyleOfByte.empty() ? uint16(0)
		                         : fStyleOfByte[std::min(startOffset, TextLength() - 1)] });
	for (int32 i = startOffset; i < endOffset; i++) {
		if (runs.empty() || runs.back().second != fStyleOfByte[i])
			runs.push_back({ i - startOffset, fStyleOfByte[i] });
	}
	text_run_array* array = AllocRunArray(int32(runs.size()), length);
	if (array == nullptr)
		return nullptr;
	for (size_t i = 0; i < runs.size(); i++) {
		array->runs[i].offset = runs[i].first;
		array->runs[i].font = fStyles[runs[i].second].font;
		array->runs[i].color = fStyles[runs[i].second].color;
	}
	return array;
}

text_run_array*
BTextView::AllocRunArray(int32 entryCount, int32* outSize)
{
	if (entryCount <= 0)
		return nullptr;
	// text_run_array already holds the first run, so three entries need its size plus two runs.
	size_t size = sizeof(text_run_array) + sizeof(text_run) * size_t(entryCount - 1);
	void* memory = malloc(size);
	if (memory == nullptr)
		return nullptr;
	text_run_array* array = static_cast<text_run_array*>(memory);
	array->count = entryCount;
	for (int32 i = 0; i < entryCount; i++) {
		// malloc gives raw memory, and the font in a run must be constructed before it can be
		// assigned to. FreeRunArray undoes this: destructors first, then free.
		new (&array->runs[i]) text_run();
		array->runs[i].offset = 0;
		array->runs[i].color = make_color(0, 0, 0);
	}
	if (outSize != nullptr)
		*outSize = int32(size);
	return array;
}

text_run_array*
BTextView::CopyRunArray(const text_run_array* orig, int32 countDelta)
{
	if (orig == nullptr)
		return nullptr;
	// A positive countDelta leaves the added runs as AllocRunArray made them, black and at offset
	// 0; a negative one cuts runs off the end. A count of zero or less gives null.
	int32 count = orig->count + countDelta;
	text_run_array* copy = AllocRunArray(count);
	if (copy == nullptr)
		return nullptr;
	for (int32 i = 0; i < std::min(count, orig->count); i++)
		copy->runs[i] = orig->runs[i];
	return copy;
}

void
BTextView::FreeRunArray(text_run_array* array)
{
	if (array == nullptr)
		return;
	for (int32 i = 0; i < array->count; i++)
		array->runs[i].~text_run();
	free(array);
}
