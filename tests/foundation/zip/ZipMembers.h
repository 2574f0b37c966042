#pragma once

// Test helpers shared by the archive tests: the member names of a zip
// archive read from its central directory (exactly as stored, control
// characters included) and a PATH with folders of the test's own.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ZipMembers {

inline uint32_t
Little(const std::string& data, size_t at, int bytes)
{
	uint32_t value = 0;
	for (int i = bytes - 1; i >= 0; i--)
		value = (value << 8) | uint8_t(data[at + i]);
	return value;
}

/// The member names of the archive's bytes, in stored order; empty when it is no zip.
inline std::vector<std::string>
MemberNames(const std::string& archive)
{
	std::vector<std::string> names;
	const size_t kEndSize = 22;
	if (archive.size() < kEndSize)
		return names;
	size_t end = archive.rfind(std::string("PK\x05\x06", 4));
	if (end == std::string::npos || end + kEndSize > archive.size())
		return names;
	uint32_t count = Little(archive, end + 10, 2);
	size_t at = Little(archive, end + 16, 4);
	for (uint32_t i = 0; i < count; i++) {
		if (at + 46 > archive.size() || archive.compare(at, 4, "PK\x01\x02", 4) != 0)
			return {};
		size_t nameLength = Little(archive, at + 28, 2);
		size_t extraLength = Little(archive, at + 30, 2);
		size_t commentLength = Little(archive, at + 32, 2);
		if (at + 46 + nameLength > archive.size())
			return {};
		names.push_back(archive.substr(at + 46, nameLength));
		at += 46 + nameLength + extraLength + commentLength;
	}
	return names;
}

/// Leaf names that a shell, zip's or unzip's option and pattern parsers
/// would misread.
inline const std::vector<std::string>&
HostileNames()
{
	static const std::vector<std::string> names = {
		"with space",
		"quote\"double'single",
		"$HOME and $(echo x)",
		"`touch pwned`",
		"a; rm -rf b",
		"line\nbreak",
		"-leading-dash",
		"-",
		"Grüße ÆØÅ 日本",
		"star*question?[set]",
		"back\\slash",
		"tab\there",
	};
	return names;
}

} // namespace ZipMembers
