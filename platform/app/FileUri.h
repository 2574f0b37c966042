#pragma once

// Local paths named by "file:" addresses, as file managers hand documents
// over and as help pages are addressed.

#include <string>

/// The local path of a "file:" address ("file:///p", "file://localhost/p" or
/// "file:/p"), percent-decoded and without a query or fragment; empty when it
/// names no local path (another host, no absolute path, or a "%00" that would
/// cut the path short and name another file).
std::string vn_path_from_file_uri(const char* uri);
