#pragma once

// The version text of a program file, as the about box shows it.

#include "LibString.h"

/// "major.middle.minor" with the variety (" Dev", " Alpha", " Beta",
/// " Gamma", " Gold", nothing for final) and a non-zero internal number;
/// empty when the version cannot be read. NULL path: the running program.
LibString LibGetAppVersion(const char* path);
