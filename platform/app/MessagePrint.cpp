// The readable form of a message that PrintToStream and varnook-msg show.

#include "Message.h"

#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <Entry.h>

#include "MessageCodec.h"
#include "Messenger.h"

namespace {

// Turns a 32-bit code into text, with the first character in the top byte: 0x50494e47 gives
// 'PING', while a code with an unprintable byte, such as 1, gives 0x00000001.
std::string
code_text(uint32 code)
{
	char text[32];
	char c[4] = { char(code >> 24), char(code >> 16), char(code >> 8), char(code) };
	bool printable = true;
	// isprint needs a value that fits unsigned char; a plain char above 0x7f may be negative,
	// hence the cast.
	for (char ch : c)
		printable = printable && isprint(uint8(ch));
	if (printable)
		snprintf(text, sizeof(text), "'%c%c%c%c'", c[0], c[1], c[2], c[3]);
	else
		snprintf(text, sizeof(text), "0x%08" PRIx32, code);
	return text;
}

// Control characters, quotes and backslashes escaped, so that what a file
// holds can never move the terminal's cursor or fake a line of the output.
void
append_escaped(std::string* out, const char* text, size_t length)
{
	// Goes by length, not by a terminator, so a NUL inside the text comes out as \x00 and what
	// follows it is still shown.
	for (size_t i = 0; i < length; i++) {
		uint8 ch = uint8(text[i]);
		switch (ch) {
			case '"':
				out->append("\\\"");
				break;
			case '\\':
				out->append("\\\\");
				break;
			case '\n':
				out->append("\\n");
				break;
			case '\t':
				out->append("\\t");
				break;
			default:
				// Bytes from 0x80 up pass through unchanged, which keeps UTF-8 text readable; 0x1b
				// becomes the four characters \x1b.
				if (ch < 0x20 || ch == 0x7f) {
					char escape[8];
					snprintf(escape, sizeof(escape), "\\x%02x", ch);
					out->append(escape);
				} else {
					out->push_back(char(ch));
				}
		}
	}
}

void
append_quoted(std::string* out, const char* text, size_t length)
{
	out->push_back('"');
	append_escaped(out, text, length);
	out->push_back('"');
}

// Declared apart from its definition because GCC takes the attribute on a declaration; it has the
// compiler check the arguments against the format.
void
append_format(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void
append_format(std::string* out, const char* format, ...)
{
	// Output past 255 characters is cut off, so text of unbounded length goes through
	// append_escaped or append_quoted instead.
	char text[256];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	out->append(text);
}

void print_message(const BMessage& message, int depth, std::string* out);

void
print_item(const BMessage& message, const char* name, type_code type, int32 index, int depth,
	std::string* out)
{
	switch (type) {
		case B_STRING_TYPE: {
			std::string text;
			message.FindString(name, index, &text);
			out->append("string(");
			append_quoted(out, text.data(), text.size());
			append_format(out, ", %zu bytes)", text.size());
			return;
		}
		case B_BOOL_TYPE:
			append_format(out, "bool(%s)", message.FindBool(name, index) ? "true" : "false");
			return;
		case B_INT8_TYPE:
			append_format(out, "int8(%d)", int(message.FindInt8(name, index)));
			return;
		case B_INT16_TYPE:
			append_format(out, "int16(%d)", int(message.FindInt16(name, index)));
			return;
		case B_INT32_TYPE:
			append_format(out, "int32(%" PRId32 ")", message.FindInt32(name, index));
			return;
		case B_UINT32_TYPE: {
			uint32 value = 0;
			message.FindUInt32(name, index, &value);
			append_format(out, "uint32(%" PRIu32 ")", value);
			return;
		}
		case B_INT64_TYPE:
			append_format(out, "int64(%" PRId64 ")", message.FindInt64(name, index));
			return;
		case B_FLOAT_TYPE:
			append_format(out, "float(%g)", double(message.FindFloat(name, index)));
			return;
		case B_DOUBLE_TYPE:
			append_format(out, "double(%g)", message.FindDouble(name, index));
			return;
		case B_POINT_TYPE: {
			BPoint p = message.FindPoint(name, index);
			append_format(out, "BPoint(x:%.1f, y:%.1f)", double(p.x), double(p.y));
			return;
		}
		case B_RECT_TYPE: {
			BRect r = message.FindRect(name, index);
			append_format(out, "BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)", double(r.left),
				double(r.top), double(r.right), double(r.bottom));
			return;
		}
		case B_POINTER_TYPE: {
			void* pointer = nullptr;
			message.FindPointer(name, index, &pointer);
			append_format(out, "pointer(%p)", pointer);
			return;
		}
		case B_MESSENGER_TYPE: {
			BMessenger messenger;
			message.FindMessenger(name, index, &messenger);
			append_format(out, "BMessenger(looper %" PRId32 ", handler %" PRId32 ")",
				messenger.vn_LooperToken(), messenger.vn_HandlerToken());
			return;
		}
		case B_REF_TYPE: {
			entry_ref ref;
			// The lookup's status is checked here, so a ref that can't be read shows as damaged
			// rather than as an empty one.
			if (message.FindRef(name, index, &ref) != B_OK) {
				out->append("entry_ref(damaged)");
				return;
			}
			append_format(out, "entry_ref(device %" PRId64 ", directory %" PRId64 ", ",
				int64(ref.device), int64(ref.directory));
			// strlen must not get a null pointer, so a missing path or name prints as an empty
			// quoted string.
			const char* path = ref.directory_path() ? ref.directory_path() : "";
			const char* leaf = ref.name ? ref.name : "";
			append_quoted(out, path, strlen(path));
			out->append(", ");
			append_quoted(out, leaf, strlen(leaf));
			out->append(")");
			return;
		}
		case B_MESSAGE_TYPE: {
			BMessage nested;
			message.FindMessage(name, index, &nested);
			// print_message has already raised depth, so it is passed on as it is: the fields of a
			// message nested in the top one indent by 8 spaces and its closing brace by 4.
			print_message(nested, depth, out);
			return;
		}
		default: {
			// If the lookup fails and leaves these alone, the size stays 0 and the loop below
			// doesn't touch the null pointer.
			const void* data = nullptr;
			ssize_t size = 0;
			message.FindData(name, type, index, &data, &size);
			append_format(out, "%s(%zd bytes:", code_text(type).c_str(), size);
			const uint8* bytes = static_cast<const uint8*>(data);
			// At most 16 bytes are dumped: a 20-byte item shows 16 of them and then " ...".
			ssize_t shown = size < 16 ? size : 16;
			for (ssize_t i = 0; i < shown; i++)
				append_format(out, " %02x", bytes[i]);
			out->append(size > shown ? " ...)" : ")");
			return;
		}
	}
}

// Appends the message's code and one line per plain item, asking GetInfo for field after field
// until it reports an error. The closing brace gets no newline, so that the caller can end the
// line at either level.
void
print_message(const BMessage& message, int depth, std::string* out)
{
	std::string indent(size_t(depth + 1) * 4, ' ');
	append_format(out, "BMessage(%s) {\n", code_text(message.what).c_str());
	for (int32 i = 0;; i++) {
		const char* name;
		type_code type;
		int32 count;
		if (message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) != B_OK)
			break;
		for (int32 j = 0; j < count; j++) {
			out->append(indent);
			append_escaped(out, name, strlen(name));
			if (count > 1)
				append_format(out, "[%" PRId32 "]", j);
			out->append(" = ");
			print_item(message, name, type, j, depth + 1, out);
			out->push_back('\n');
		}
	}
	out->append(size_t(depth) * 4, ' ');
	out->append("}");
}

} // namespace

std::string
BMessage::ToString() const
{
	std::string out;
	print_message(*this, 0, &out);
	out.push_back('\n');
	return out;
}

void
BMessage::PrintToStream() const
{
	std::string text = ToString();
	// Written by length and then flushed, so that the text appears at once even when stdout is
	// buffered.
	fwrite(text.data(), 1, text.size(), stdout);
	fflush(stdout);
}
