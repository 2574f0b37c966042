#pragma once

#include <string>
#include <vector>

// Every test runs in a folder of its own: before a test starts, HOME, TMPDIR
// and the XDG folders point into a fresh temporary folder that is removed
// afterwards, and the working directory is that folder. No test sees the
// machine's own settings or another test's files.
namespace VarnookTest {

/// The current test's own folder (also the working directory and HOME's parent).
const std::string& TestDir();

/// The fresh HOME of the current test.
std::string HomeDir();

/// The project's source folder (for data that sits beside the tests).
std::string SourceDir();

/// The folder that holds the project's programs (tools, payload stand-ins).
std::string BinDir();

/// Writes bytes to a file below the test folder (creating parent folders) and
/// returns its absolute path.
std::string WriteFile(const std::string& relativePath, const std::string& contents);

/// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

/// Runs a program with an argument vector (no shell), capturing standard
/// output and standard error together; returns the exit status (-1 when it
/// could not be started or was killed).
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

} // namespace VarnookTest
