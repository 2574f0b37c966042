#pragma once

// BFont: a family, style, size and face. The system fonts map to DejaVu
// Sans, DejaVu Sans Bold and DejaVu Sans Mono. A size is in the platform's
// points, one point a pixel at 72 dpi; our fonts are drawn a little larger
// than their nominal size (see Font.cpp) so that layouts made for the
// classic font widths show their texts whole. Metrics need no window.

#include <string>

#include <SupportDefs.h>

typedef char font_family[64];
typedef char font_style[64];

/// Ascent, descent and leading in pixels.
struct font_height {
	float ascent;
	float descent;
	float leading;
};

/// Extra space after each character (DrawString, GetEscapements).
struct escapement_delta {
	float nonspace;
	float space;
};

enum {
	B_FONT_FAMILY_LENGTH = 63,
	B_FONT_STYLE_LENGTH = 63,
};

/// What SetFont copies.
enum {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_ALL = 0x000000ff,
};

/// Faces (SetFace).
enum {
	B_ITALIC_FACE = 0x0001,
	B_UNDERSCORE_FACE = 0x0002,
	B_NEGATIVE_FACE = 0x0004,
	B_OUTLINED_FACE = 0x0008,
	B_STRIKEOUT_FACE = 0x0010,
	B_BOLD_FACE = 0x0020,
	B_REGULAR_FACE = 0x0040,
};

/// Spacing modes.
enum {
	B_CHAR_SPACING = 0,
	B_STRING_SPACING = 1,
	B_BITMAP_SPACING = 2,
	B_FIXED_SPACING = 3,
};

/// Where TruncateString and GetTruncatedStrings cut.
enum {
	B_TRUNCATE_END = 0,
	B_TRUNCATE_BEGINNING = 1,
	B_TRUNCATE_MIDDLE = 2,
	B_TRUNCATE_SMART = 3,
};

enum font_direction {
	B_FONT_LEFT_TO_RIGHT = 0,
	B_FONT_RIGHT_TO_LEFT = 1,
};

class BFont {
public:
	BFont();
	BFont(const BFont& font);
	BFont(const BFont* font);
	BFont& operator=(const BFont& font);
	bool operator==(const BFont& font) const;
	bool operator!=(const BFont& font) const;

	status_t SetFamilyAndStyle(const font_family family, const font_style style);
	void SetFamilyAndStyle(uint32 code);
	status_t SetFamilyAndFace(const font_family family, uint16 face);
	void GetFamilyAndStyle(font_family* family, font_style* style) const;
	uint32 FamilyAndStyle() const;
	void SetSize(float size);
	float Size() const;
	void SetShear(float shear);
	float Shear() const;
	void SetRotation(float rotation);
	float Rotation() const;
	void SetSpacing(uint8 spacing);
	uint8 Spacing() const;
	void SetEncoding(uint8 encoding);
	uint8 Encoding() const;
	void SetFace(uint16 face);
	uint16 Face() const;
	void SetFlags(uint32 flags);
	uint32 Flags() const;
	font_direction Direction() const;
	bool IsFixed() const;

	/// Width in pixels of the string (UTF-8) drawn in this font.
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
	    float widthArray[]) const;
	void GetHeight(font_height* height) const;
	/// Writes each string shortened with "…" to fit width (in pixels) into
	/// resultArray[i], which must hold the string's length + 3 bytes.
	void GetTruncatedStrings(const char* stringArray[], int32 numStrings, uint32 mode, float width,
	    char* resultArray[]) const;
	/// Shortens a string in place to fit width (in pixels).
	void TruncateString(std::string* inOut, uint32 mode, float width) const;
	void GetEscapements(const char charArray[], int32 numChars, float escapementArray[]) const;
	void PrintToStream() const;

	/// The family name of the display font that draws this font (for the Qt side).
	const char* vn_DisplayFamily() const;
	/// Pixel size the display font is drawn at.
	float vn_DisplaySize() const;
	/// Whether the display font is bold / italic.
	bool vn_DisplayBold() const;
	bool vn_DisplayItalic() const;

private:
	font_family fFamily;
	font_style fStyle;
	float fSize;
	float fShear;
	float fRotation;
	uint16 fFace;
	uint8 fSpacing;
	uint8 fEncoding;
	uint32 fFlags;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

int32 count_font_families();
status_t get_font_family(int32 index, font_family* name, uint32* flags = nullptr);
int32 count_font_styles(font_family name);
status_t get_font_style(font_family family, int32 index, font_style* name, uint32* flags = nullptr);
