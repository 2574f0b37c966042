#include "SoundModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include <Errors.h>

// Defined only in a program that links the module's code in.
extern "C" const vn_qt::SoundModuleFunctions* vn_sound_module() __attribute__((weak));

namespace vn_qt {

namespace {

	const char kModuleName[] = "varnook-sound.so";

	// <folder of the program>/../lib/varnook/varnook-sound.so, where both the
	// build and an installed program keep it.
	std::string
	ModulePath()
	{
		char self[4096];
		ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
		if (length <= 0)
			return std::string();
		std::string exe(self, size_t(length));
		size_t slash = exe.rfind('/');
		if (slash == std::string::npos)
			return std::string();
		return exe.substr(0, slash) + "/../lib/varnook/" + kModuleName;
	}

	// The module's functions, loaded once; NULL when it is missing or does
	// not fit (said once on the standard error).
	const SoundModuleFunctions*
	Module()
	{
		static std::once_flag once;
		static const SoundModuleFunctions* functions = nullptr;
		std::call_once(once, [] {
			typedef const SoundModuleFunctions* (*Entry)();
			Entry entry = vn_sound_module;
			std::string path;
			if (entry == nullptr) {
				path = ModulePath();
				// Never unloaded: its audio thread and Qt's hooks stay until the end.
				void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
				if (handle == nullptr) {
					fprintf(stderr, "Sounds are off: the sound module could not be loaded (%s)\n",
					    path.empty() ? kModuleName : dlerror());
					return;
				}
				entry = reinterpret_cast<Entry>(dlsym(handle, "vn_sound_module"));
			}
			const SoundModuleFunctions* found = entry != nullptr ? entry() : nullptr;
			if (found == nullptr || found->version != kSoundModuleVersion) {
				fprintf(stderr, "Sounds are off: %s is not the sound module of this program\n",
				    path.empty() ? kModuleName : path.c_str());
				return;
			}
			functions = found;
		});
		return functions;
	}

} // namespace

SoundOutput*
OpenSoundOutput(float frameRate, uint32 channels, SoundFillFunc fill, void* cookie)
{
	const SoundModuleFunctions* module = Module();
	return module != nullptr ? module->open(frameRate, channels, fill, cookie) : nullptr;
}

void
CloseSoundOutput(SoundOutput* output)
{
	// A stream exists only when the module was loaded.
	if (output != nullptr)
		Module()->close(output);
}

bool
HaveSoundDevice()
{
	const SoundModuleFunctions* module = Module();
	return module != nullptr && module->haveDevice();
}

status_t
DecodeSoundFile(const char* path, off_t maxBytes, DecodedSound* sound)
{
	if (path == nullptr || sound == nullptr)
		return B_BAD_VALUE;
	const SoundModuleFunctions* module = Module();
	if (module == nullptr)
		return B_UNSUPPORTED;
	return module->decode(path, maxBytes, sound);
}

} // namespace vn_qt
