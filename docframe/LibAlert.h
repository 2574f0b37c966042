#pragma once

// The program's alerts: printf-style texts of at most 511 characters in an
// alert with an empty title and one button "OK" (shortcut O). LibError,
// LibWarning and LibInfo wait for the button; LibInfoNoWait returns at once.

#include <cstdio>

/// The longest alert text; a longer one is cut.
const int kLibAlertTextLength = 511;

/// Sends every alert's text as one line to `stream` instead of showing it
/// (NULL shows alerts again): for programs that run without windows.
void LibAlertsToStream(FILE* stream);

void LibError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LibWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LibInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LibInfoNoWait(const char* format, ...) __attribute__((format(printf, 1, 2)));
