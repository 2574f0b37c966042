/*
 * Holds a font as plain values, cuts texts to a width and maps each font to one of three DejaVu
 * families for drawing. The style name and the face bits describe the same thing twice, and the
 * setters for either one rewrite the other. Measuring goes through StringWidth(), on which
 * truncation and escapements build. Text is cut at UTF-8 code points, so a character is not split.
 */
#include "Font.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kEllipsis[] = "\xE2\x80\xA6";

void
CopyName(char* to, const char* from)
{
	if (from == nullptr)
		from = "";
	// strncpy() leaves a long name without a terminator, so the last byte is set by hand. Each
	// destination, style buffers included, must therefore hold B_FONT_FAMILY_LENGTH + 1 bytes.
	strncpy(to, from, B_FONT_FAMILY_LENGTH);
	to[B_FONT_FAMILY_LENGTH] = '\0';
}

BFont
MakeFont(const char* family, const char* style, float size, uint16 face, uint8 spacing)
{
	BFont font;
	font.SetFamilyAndStyle(family, style);
	font.SetSize(size);
	// SetFace() comes after the style and rewrites its name, so face and style passed in should
	// agree.
	font.SetFace(face);
	font.SetSpacing(spacing);
	return font;
}

// The system fonts live as long as the program; they are plain objects so
// that measuring text works before any application or window exists.
const BFont sPlainFont = MakeFont("DejaVu Sans", "Book", 10, B_REGULAR_FACE, B_CHAR_SPACING);
const BFont sBoldFont = MakeFont("DejaVu Sans", "Bold", 10, B_BOLD_FACE, B_CHAR_SPACING);
const BFont sFixedFont = MakeFont("DejaVu Sans Mono", "Book", 10, B_REGULAR_FACE, B_FIXED_SPACING);

// Byte offsets of the code point starts of a UTF-8 string, plus its length.
std::vector<size_t>
CharStarts(const std::string& s)
{
	std::vector<size_t> starts;
	for (size_t i = 0; i < s.size(); i++) {
		// UTF-8 continuation bytes have the top bits 10 and are skipped. The bytes 61 C3 A9 give
		// starts 0 and 1, and the length 3 is added as the end mark.
		if ((uint8(s[i]) & 0xc0) != 0x80)
			starts.push_back(i);
	}
	starts.push_back(s.size());
	return starts;
}

std::string
Truncate(const BFont& font, const std::string& text, uint32 mode, float width)
{
	// Text that fits comes back unchanged, and if not even the ellipsis fits the result is empty,
	// so what is returned does not exceed width.
	if (font.StringWidth(text.c_str()) <= width)
		return text;
	if (font.StringWidth(kEllipsis) > width)
		return std::string();

	std::vector<size_t> starts = CharStarts(text);
	// The end mark is not a character, hence the minus one.
	int32 count = int32(starts.size()) - 1;
	auto fits = [&](const std::string& s) { return font.StringWidth(s.c_str()) <= width; };
	auto head = [&](int32 n) { return text.substr(0, starts[n]); };
	// The end mark makes tail(0) an empty string instead of an access past the vector.
	auto tail = [&](int32 n) { return text.substr(starts[count - n]); };

	switch (mode) {
		case B_TRUNCATE_BEGINNING:
			// Begins with one character dropped, as the whole text is known not to fit, and
			// shortens step by step, so the first match is the longest. With room for "def" after
			// the ellipsis, "abcdef" keeps those three.
			for (int32 keep = count - 1; keep >= 0; keep--) {
				std::string s = kEllipsis + tail(keep);
				if (fits(s))
					return s;
			}
			return kEllipsis;

		case B_TRUNCATE_SMART: {
			// For paths, drop whole folders from the middle first, so that the
			// start and the file name stay readable.
			size_t firstSlash = text.find('/', 1);
			// The first search began at index 1 so that the leading slash of an absolute path does
			// not count. In /boot/home/docs/a.txt the slashes found are at 5 and 15.
			size_t lastSlash = text.rfind('/');
			if (firstSlash != std::string::npos && lastSlash != std::string::npos
			    && lastSlash > firstSlash) {
				std::string s = text.substr(0, firstSlash + 1) + kEllipsis + text.substr(lastSlash);
				if (fits(s)) {
					// Put folders back from the end while they fit.
					size_t cut = lastSlash;
					// For that path the shortest form keeps /boot/ and /a.txt. The loop then tries
					// the slash at 10, which brings back /docs, and stops at the one at 5, since
					// going on would restore the whole path.
					while (cut > firstSlash) {
						size_t prev = text.rfind('/', cut - 1);
						if (prev == std::string::npos || prev <= firstSlash)
							break;
						std::string longer
						    = text.substr(0, firstSlash + 1) + kEllipsis + text.substr(prev);
						if (!fits(longer))
							break;
						s = longer;
						cut = prev;
					}
					return s;
				}
			}
			// Text with fewer than two usable slashes, or whose shortest path form is still too
			// wide, is cut in the middle like any other text.
			[[fallthrough]];
		}
		case B_TRUNCATE_MIDDLE: {
			// Keep as much as fits, taking characters from the front and the
			// back in turn (the front gets the odd one).
			std::string best = kEllipsis;
			for (int32 keep = count - 1; keep >= 1; keep--) {
				// Keeping 5 characters of "abcdefgh" gives 3 in front and 2 behind: abc, the
				// ellipsis, gh.
				int32 front = (keep + 1) / 2;
				int32 back = keep - front;
				std::string s = head(front) + kEllipsis + tail(back);
				if (fits(s))
					return s;
			}
			return best;
		}

		case B_TRUNCATE_END:
		default:
			for (int32 keep = count - 1; keep >= 0; keep--) {
				std::string s = head(keep) + kEllipsis;
				if (fits(s))
					return s;
			}
			return kEllipsis;
	}
}

} // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont() :
    fSize(10),
    fShear(90),
    fRotation(0),
    fFace(B_REGULAR_FACE),
    fSpacing(B_CHAR_SPACING),
    fEncoding(0),
    fFlags(0)
{
	CopyName(fFamily, "DejaVu Sans");
	CopyName(fStyle, "Book");
	// The fields above are those of the plain font; it is not copied here so
	// that fonts made during static initialisation are right too.
}

BFont::BFont(const BFont& font)
{
	*this = font;
}

// Delegates to the default constructor first, so a NULL font gives the plain one.
BFont::BFont(const BFont* font) :
    BFont()
{
	if (font != nullptr)
		*this = *font;
}

BFont&
BFont::operator=(const BFont& font)
{
	if (this != &font) {
		memcpy(fFamily, font.fFamily, sizeof(fFamily));
		memcpy(fStyle, font.fStyle, sizeof(fStyle));
		fSize = font.fSize;
		fShear = font.fShear;
		fRotation = font.fRotation;
		fFace = font.fFace;
		fSpacing = font.fSpacing;
		fEncoding = font.fEncoding;
		fFlags = font.fFlags;
	}
	return *this;
}

bool
BFont::operator==(const BFont& font) const
{
	// The encoding is not compared, so fonts that differ only there are equal. Sizes and angles
	// must match exactly.
	return strcmp(fFamily, font.fFamily) == 0 && strcmp(fStyle, font.fStyle) == 0
	    && fSize == font.fSize && fShear == font.fShear && fRotation == font.fRotation
	    && fFace == font.fFace && fSpacing == font.fSpacing && fFlags == font.fFlags;
}

bool
BFont::operator!=(const BFont& font) const
{
	return !(*this == font);
}

status_t
BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	if (family != nullptr)
		CopyName(fFamily, family);
	if (style != nullptr) {
		CopyName(fStyle, style);
		std::string s(fStyle);
		bool bold = s.find("Bold") != std::string::npos;
		bool italic
		    = s.find("Italic") != std::string::npos || s.find("Oblique") != std::string::npos;
		// The face is rebuilt from the words in the style name, with case mattering: "Bold
		// Oblique" sets both bits, "Book" neither and so becomes regular. Other face bits set
		// before are lost. A NULL style leaves the face alone.
		fFace = (bold ? B_BOLD_FACE : 0) | (italic ? B_ITALIC_FACE : 0);
		if (fFace == 0)
			fFace = B_REGULAR_FACE;
	}
	return B_OK;
}

void
BFont::SetFamilyAndStyle(uint32 code)
{
	// Codes: 0 plain, 1 bold, 2 fixed (what FamilyAndStyle returns).
	if (code == 1)
		*this = sBoldFont;
	else if (code == 2)
		*this = sFixedFont;
	else
		SetFamilyAndStyle("DejaVu Sans", "Book");
}

status_t
BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
	if (family != nullptr)
		CopyName(fFamily, family);
	SetFace(face);
	return B_OK;
}

void
BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	if (family != nullptr)
		memcpy(*family, fFamily, sizeof(font_family));
	if (style != nullptr)
		memcpy(*style, fStyle, sizeof(font_style));
}

uint32
BFont::FamilyAndStyle() const
{
	// Fixed is tested first, so a bold fixed font also gives 2. The code does not carry italic, so
	// a font cannot be fully restored from it.
	if (IsFixed())
		return 2;
	return (fFace & B_BOLD_FACE) != 0 ? 1 : 0;
}

void
BFont::SetSize(float size)
{
	// Keeps the size above zero, which GetEscapements() divides by.
	fSize = size > 0 ? size : 0.1f;
}

float
BFont::Size() const
{
	return fSize;
}

void
BFont::SetShear(float shear)
{
	// Clamped to 45 to 135 degrees around the upright 90, so 30 becomes 45.
	fShear = shear < 45 ? 45 : (shear > 135 ? 135 : shear);
}

float
BFont::Shear() const
{
	return fShear;
}

void
BFont::SetRotation(float rotation)
{
	fRotation = rotation;
}

float
BFont::Rotation() const
{
	return fRotation;
}

void
BFont::SetSpacing(uint8 spacing)
{
	fSpacing = spacing;
}

uint8
BFont::Spacing() const
{
	return fSpacing;
}

void
BFont::SetEncoding(uint8 encoding)
{
	fEncoding = encoding;
}

uint8
BFont::Encoding() const
{
	return fEncoding;
}

void
BFont::SetFace(uint16 face)
{
	if (face == 0)
		face = B_REGULAR_FACE;
	// The bits are stored as given, but only bold and italic reach the style name. A style set as
	// "Italic" is thus renamed "Oblique" once its face is set again.
	fFace = face;
	bool bold = (face & B_BOLD_FACE) != 0;
	bool italic = (face & B_ITALIC_FACE) != 0;
	if (bold && italic)
		CopyName(fStyle, "Bold Oblique");
	else if (bold)
		CopyName(fStyle, "Bold");
	else if (italic)
		CopyName(fStyle, "Oblique");
	else
		CopyName(fStyle, "Book");
}

uint16
BFont::Face() const
{
	return fFace;
}

void
BFont::SetFlags(uint32 flags)
{
	fFlags = flags;
}

uint32
BFont::Flags() const
{
	return fFlags;
}

font_direction
BFont::Direction() const
{
	return B_FONT_LEFT_TO_RIGHT;
}

bool
BFont::IsFixed() const
{
	// Any one sign is enough: fixed spacing on a proportional family makes vn_DisplayFamily()
	// choose the mono font.
	return strstr(fFamily, "Mono") != nullptr || strstr(fFamily, "Courier") != nullptr
	    || fSpacing == B_FIXED_SPACING;
}

float
BFont::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0;
	return StringWidth(string, int32(strlen(string)));
}

void
BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
    float widthArray[]) const
{
	for (int32 i = 0; i < numStrings; i++)
		widthArray[i] = StringWidth(stringArray[i], lengthArray[i]);
}

void
BFont::GetTruncatedStrings(const char* stringArray[], int32 numStrings, uint32 mode, float width,
    char* resultArray[]) const
{
	for (int32 i = 0; i < numStrings; i++) {
		// A NULL result slot is skipped, so a caller can leave out single strings.
		if (resultArray[i] == nullptr)
			continue;
		std::string in = stringArray[i] != nullptr ? stringArray[i] : "";
		std::string out = Truncate(*this, in, mode, width);
		// The ellipsis is at most 3 bytes and replaces at least one byte, so
		// the caller's buffer of length + 3 bytes always holds the result.
		memcpy(resultArray[i], out.c_str(), out.size() + 1);
	}
}

void
BFont::TruncateString(std::string* inOut, uint32 mode, float width) const
{
	if (inOut != nullptr)
		*inOut = Truncate(*this, *inOut, mode, width);
}

void
BFont::GetEscapements(const char charArray[], int32 numChars, float escapementArray[]) const
{
	// One escapement per character, in ems.
	std::string s(charArray != nullptr ? charArray : "");
	std::vector<size_t> starts = CharStarts(s);
	float size = fSize > 0 ? fSize : 1;
	for (int32 i = 0; i < numChars; i++) {
		// numChars counts characters, not bytes, and entries past the end of the text become 0.
		// Each character is measured alone: one 6 wide at size 10 gives 0.6.
		if (i + 1 < int32(starts.size())) {
			std::string c = s.substr(starts[i], starts[i + 1] - starts[i]);
			escapementArray[i] = StringWidth(c.c_str()) / size;
		} else
			escapementArray[i] = 0;
	}
}

void
BFont::PrintToStream() const
{
	printf("BFont(family: %s, style: %s, size: %.1f, face: 0x%x)\n", fFamily, fStyle, fSize, fFace);
}

const char*
BFont::vn_DisplayFamily() const
{
	// Must stay first, so that a fixed font is drawn mono whatever else its family name contains.
	// Unknown families fall through to the sans font.
	if (IsFixed())
		return "DejaVu Sans Mono";
	if (strstr(fFamily, "Serif") != nullptr)
		return "DejaVu Serif";
	return "DejaVu Sans";
}

float
BFont::vn_DisplaySize() const
{
	// DejaVu is wider than the classic system font; drawn at 90 % of the
	// nominal size its texts take about the classic widths, so layouts made
	// in the platform's pixels show their labels whole.
	return fSize * 0.9f;
}

bool
BFont::vn_DisplayBold() const
{
	return (fFace & B_BOLD_FACE) != 0;
}

bool
BFont::vn_DisplayItalic() const
{
	return (fFace & B_ITALIC_FACE) != 0;
}

int32
count_font_families()
{
	// Must match the table and the bound in get_font_family().
	return 3;
}

status_t
get_font_family(int32 index, font_family* name, uint32* flags)
{
	static const char* const kFamilies[] = { "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif" };
	if (index < 0 || index >= 3 || name == nullptr)
		return B_BAD_VALUE;
	CopyName(*name, kFamilies[index]);
	if (flags != nullptr)
		*flags = index == 1 ? 1 : 0;
	return B_OK;
}

int32
count_font_styles(font_family)
{
	return 4;
}

status_t
get_font_style(font_family, int32 index, font_style* name, uint32* flags)
{
	// These are the names SetFace() writes, so passing one to SetFamilyAndStyle() yields the
	// matching face bits. The family is ignored: each has the same four styles.
	static const char* const kStyles[] = { "Book", "Bold", "Oblique", "Bold Oblique" };
	if (index < 0 || index >= 4 || name == nullptr)
		return B_BAD_VALUE;
	CopyName(*name, kStyles[index]);
	if (flags != nullptr)
		*flags = 0;
	return B_OK;
}
