#pragma once

// Fixed-width integer names and small helpers every kit uses. The platform
// was 32-bit: where its API says "long", our code says int32.

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

#include "Errors.h"

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;
typedef uint32 perform_code;

typedef unsigned char uchar;

#ifndef B_INFINITE_TIMEOUT
#define B_INFINITE_TIMEOUT (INT64_MAX)
#endif

/// Builds a four-character code such as 'LThC' from its characters.
constexpr uint32
vn_fourcc(char a, char b, char c, char d)
{
	return (uint32(uint8(a)) << 24) | (uint32(uint8(b)) << 16) | (uint32(uint8(c)) << 8)
		| uint32(uint8(d));
}

template <typename T>
inline T
min_c(T a, T b)
{
	return a < b ? a : b;
}

template <typename T>
inline T
max_c(T a, T b)
{
	return a > b ? a : b;
}
