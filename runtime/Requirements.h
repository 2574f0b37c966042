#pragma once

// The requirements check of an install: disk space on the target's volume,
// physical memory, the volume rules, shared libraries the dynamic loader can
// find and dependent applications. "Required" failures stop the install;
// "Suggested" ones are warnings.

#include <string>
#include <vector>

#include "InstallConfig.h"

struct RequirementResult {
	std::vector<std::string> failures; ///< stop the install
	std::vector<std::string> warnings; ///< the install may go on
};

class Requirements {
public:
	static RequirementResult Check(const InstallConfig& config, const std::string& target);

	/// True when the dynamic loader would find a library of that leaf name.
	static bool FindLibrary(const std::string& name);
	/// True when an application of that name (and signature, when not empty)
	/// is on PATH or in the usual program folders.
	static bool FindApplication(const std::string& name, const std::string& signature);
	/// Splits a dependent application entry "name (signature)".
	static void SplitAppEntry(const std::string& entry, std::string& name, std::string& signature);
};
