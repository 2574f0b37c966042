/*
 * Exports, under an unmangled C name, the versioned table through which a loader reaches the
 * module's functions.
 */
#include "SoundModuleParts.h"

extern "C" __attribute__((visibility("default"))) const vn_qt::SoundModuleFunctions*
vn_sound_module()
{
	static const vn_qt::SoundModuleFunctions functions = { vn_qt::kSoundModuleVersion,
		vn_qt::module::OpenOutput, vn_qt::module::CloseOutput, vn_qt::module::HaveDevice,
		vn_qt::module::DecodeFile };
	return &functions;
}
