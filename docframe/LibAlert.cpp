/*
 * Formats a message into a fixed buffer and puts it in a BAlert or, when a stream is set, on that
 * stream. The four printf-style functions differ only in alert type and waiting; they pass their
 * arguments as a va_list to ShowAlert. They share sStream, so setting it redirects all later
 * messages.
 */
#include "LibAlert.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <Alert.h>

namespace {

const char* kOkLabel = "OK";
const char kOkShortcut = 'O';
FILE* sStream = nullptr;

// A cut text must not end inside a UTF-8 character: drops the bytes of a
// character that lost its tail.
void
TrimPartialCharacter(char* text)
{
	size_t length = strlen(text);
	// Steps back over continuation bytes (10xxxxxx), so that start ends just after the last
	// character's lead byte.
	size_t start = length;
	while (start > 0 && (uint8_t(text[start - 1]) & 0xC0) == 0x80)
		start--;
	if (start == 0 || (uint8_t(text[start - 1]) & 0x80) == 0)
		return;
	uint8_t lead = uint8_t(text[start - 1]);
	size_t needed = (lead & 0xE0) == 0xC0 ? 2
	    : (lead & 0xF0) == 0xE0           ? 3
	    : (lead & 0xF8) == 0xF0           ? 4
	                                      : 1;
	// A text ending in E2 82 needs 3 bytes but has 2, so it is cut before E2; a complete E2 82 AC
	// stays.
	if (length - (start - 1) < needed)
		text[start - 1] = '\0';
}

void
ShowAlert(alert_type type, bool wait, const char* format, va_list args)
{
	char text[kLibAlertTextLength + 1];
	text[0] = '\0';
	if (format != nullptr) {
		// vsnprintf returns the length the whole text would have had, so 512 or more means it was
		// cut.
		int written = vsnprintf(text, sizeof(text), format, args);
		if (written > kLibAlertTextLength)
			TrimPartialCharacter(text);
	}
	if (sStream != nullptr) {
		fprintf(sStream, "%s\n", text);
		fflush(sStream);
		return;
	}
	// A BAlert deletes itself once it is closed, so nothing here frees it.
	BAlert* alert = new BAlert("", text, kOkLabel, nullptr, nullptr, B_WIDTH_AS_USUAL, type);
	alert->SetShortcut(0, kOkShortcut);
	if (wait)
		alert->Go();
	else
		alert->Go(nullptr);
}

} // namespace

void
LibAlertsToStream(FILE* stream)
{
	sStream = stream;
}

void
LibError(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	ShowAlert(B_STOP_ALERT, true, format, args);
	va_end(args);
}

void
LibWarning(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	ShowAlert(B_WARNING_ALERT, true, format, args);
	va_end(args);
}

void
LibInfo(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	ShowAlert(B_INFO_ALERT, true, format, args);
	va_end(args);
}

void
LibInfoNoWait(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	ShowAlert(B_INFO_ALERT, false, format, args);
	va_end(args);
}
