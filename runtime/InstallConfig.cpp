/*
 * Copies a configuration message into the plain fields of InstallConfig. Small helpers fetch
 * strings and flags with a fallback, and Read() walks the message section by section, opening
 * nested messages for groups, files, custom folders and requirements. Lists are read by rising
 * index until the first lookup that fails, so a gap ends a list. Text that names groups or paths
 * is split up here, so users of the record get it ready to compare.
 */
#include "InstallConfig.h"

#include <cmath>

#include <Message.h>

namespace {

// The fallback covers a missing field, a wrong type and an index past the end. A string that is
// present but empty is returned empty, not replaced. The fallback must not be NULL, since it is
// turned into a std::string.
std::string
String(const BMessage& message, const char* name, int32 index = 0, const char* fallback = "")
{
	const char* value = nullptr;
	if (message.FindString(name, index, &value) == B_OK && value != nullptr)
		return value;
	return fallback;
}

bool
Bool(const BMessage& message, const char* name, bool fallback = false)
{
	bool value = fallback;
	if (message.FindBool(name, &value) != B_OK)
		return fallback;
	return value;
}

// Cuts the text at semicolons and drops empty pieces and duplicates: "Typical;;Optional;" gives
// the two names Optional and Typical. Blanks are not trimmed, so "A; B" holds "A" and " B".
std::set<std::string>
SplitGroups(const std::string& text)
{
	std::set<std::string> groups;
	size_t start = 0;
	while (start < text.size()) {
		size_t end = text.find(';', start);
		if (end == std::string::npos)
			end = text.size();
		if (end > start)
			groups.insert(text.substr(start, end - start));
		start = end + 1;
	}
	return groups;
}

// Trailing slashes go first, so that a folder path still yields its name: "/boot/apps/Tool/" gives
// "Tool". A bare "/" gives an empty string, and a name without a slash comes back as it is.
std::string
Leaf(const std::string& path)
{
	std::string trimmed = path;
	while (trimmed.size() > 1 && trimmed.back() == '/')
		trimmed.pop_back();
	size_t slash = trimmed.rfind('/');
	return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

} // namespace

// Meant for a freshly made record: the lists are appended to, not cleared, so a second call would
// add its entries behind the first ones.
void
InstallConfig::Read(const BMessage& message)
{
	appName = String(message, "app_name");
	version = String(message, "version");
	releaseDate = String(message, "release_date");
	company = String(message, "company");
	supportEmail = String(message, "support_email");
	license = String(message, "license");

	BMessage groupMessage;
	if (message.FindMessage("groups", &groupMessage) == B_OK) {
		const char* name = nullptr;
		// Names and descriptions are parallel lists matched by index; a group without a
		// description gets an empty one.
		for (int32 i = 0; groupMessage.FindString("group_name", i, &name) == B_OK; i++)
			groups.push_back({ name, String(groupMessage, "group_description", i) });
	}

	BMessage instructions;
	if (message.FindMessage("install_instructions", &instructions) == B_OK) {
		BMessage entry;
		for (int32 i = 0; instructions.FindMessage("install_file", i, &entry) == B_OK; i++) {
			InstallFile file;
			// The position in the message is kept because it also identifies the file's archive.
			// For that reason no entry is skipped here, even one without a path.
			file.index = i;
			file.sourcePath = String(entry, "file_name");
			file.leaf = Leaf(file.sourcePath);
			int8 type = 0;
			// Any type outside 0 to 2 leaves the default 0, a plain file.
			if (entry.FindInt8("file_type", &type) == B_OK && type >= 0 && type <= 2)
				file.type = type;
			file.groups = SplitGroups(String(entry, "groups"));
			BMessage meta;
			// Without this nested message the struct's own defaults stand. They match the
			// fallbacks below, so the two sets must be changed together.
			if (entry.FindMessage("install_meta", &meta) == B_OK) {
				file.destination = String(meta, "destination", 0, "User Selected");
				file.destinationExists = String(meta, "destination_exists", 0, "Prompt");
				file.link = String(meta, "link", 0, "None");
				file.linkExists = String(meta, "link_exists", 0, "Prompt");
				// The two flags lean opposite ways: anything but the exact text "False" keeps a
				// file deinstallable, while only the exact text "True" turns on launching. Case
				// matters, so "true" launches nothing.
				file.deinstallable = String(meta, "deinstallable", 0, "True") != "False";
				file.autoLaunch = String(meta, "auto_launch", 0, "False") == "True";
				file.autoLaunchReason = String(meta, "auto_launch_reason");
				// Only the presence of the field counts, not its text. The groups are a set, so
				// names already listed are not doubled.
				if (meta.HasString("optional")) {
					file.groups.insert("Typical");
					file.groups.insert("Optional");
				}
			}
			files.push_back(file);
		}
	}

	BMessage folders;
	if (message.FindMessage("custom_folder", &folders) == B_OK) {
		BMessage entry;
		for (int32 i = 0; folders.FindMessage("custom_folder", i, &entry) == B_OK; i++) {
			InstallCustomFolder folder;
			folder.name = String(entry, "custom_folder_name");
			int32 root = 0;
			if (entry.FindInt32("custom_root_dir", &root) == B_OK) {
				// hasRoot records that a root was really given; without it,
				// InstallFolders::Resolve() places the folder under the one the user chose.
				folder.root = directory_which(root);
				folder.hasRoot = true;
			}
			folder.sub = String(entry, "custom_sub_dir");
			folder.replaceExisting = Bool(entry, "custom_replace_existing");
			// Names are the lookup key, so unnamed folders are dropped and the first of several
			// with the same name wins.
			if (!folder.name.empty() && FindCustomFolder(folder.name) == nullptr)
				customFolders.push_back(folder);
		}
	}

	optLog = Bool(message, "opt_log");
	optCreateStartup = Bool(message, "opt_create_startup");
	optSaveReplaced = Bool(message, "opt_save_replaced");
	defaultFolder = String(message, "opt_default_folder");
	createdFolder = String(message, "opt_created_folder");

	diskNeeded = Bool(message, "req_disk_space_needed");
	diskRequired = Bool(message, "req_disk_space_required");
	BMessage amount;
	double value = 0;
	// NaN, infinity, zero and negative amounts leave diskBytes at 0.
	if (message.FindMessage("req_disk_space_amount", &amount) == B_OK
	    && amount.FindDouble("value", &value) == B_OK && std::isfinite(value) && value > 0)
		diskBytes = value;
	bootVolumeOnly = Bool(message, "req_boot_vol_only");
	removableOk = Bool(message, "req_removable_vol_ok");
	sharedOk = Bool(message, "req_shared_vol_ok");
	ramNeeded = Bool(message, "req_ram_needed");
	ramRequired = Bool(message, "req_ram_required");
	int32 ram = 0;
	if (message.FindInt32("req_ram_amount", &ram) == B_OK && ram > 0)
		ramMegabytes = ram;

	BMessage libraryMessage;
	if (message.FindMessage("req_shared_library", &libraryMessage) == B_OK) {
		const char* name = nullptr;
		for (int32 i = 0; libraryMessage.FindString("req_shared_library_name", i, &name) == B_OK;
		     i++)
			libraries.push_back(name);
		librariesRequired = Bool(libraryMessage, "req_shared_librry_req");
	}
	BMessage appMessage;
	if (message.FindMessage("req_apps", &appMessage) == B_OK) {
		const char* name = nullptr;
		for (int32 i = 0; appMessage.FindString("req_app_name", i, &name) == B_OK; i++)
			apps.push_back(name);
		appsRequired = Bool(appMessage, "req_app_req");
	}

	// Each field name is also the stem of two more: "edit_profile" leads to "edit_profile_tag" and
	// "edit_profile_contents". The list gets one entry per field in this order, disabled ones
	// included.
	for (const char* field : { "edit_bootscript", "edit_setup_env", "edit_profile" }) {
		InstallScript script;
		script.field = field;
		script.enabled = Bool(message, field);
		script.tag = String(message, (std::string(field) + "_tag").c_str());
		script.contents = String(message, (std::string(field) + "_contents").c_str());
		scripts.push_back(script);
	}

	comments = String(message, "complete_comments");
	askRestart = Bool(message, "complete_restart");
	openFolder = Bool(message, "complete_display_folder");

	BMessage picture;
	// An empty picture message counts as no picture. Only presence is noted here; the picture and
	// sound data are not kept.
	hasPicture = message.FindMessage("about_image", &picture) == B_OK && !picture.IsEmpty();
	hasSound = message.HasMessage("audio_data");
}

// The match is exact, including case. The pointer refers into customFolders and becomes invalid
// when that list grows or the record goes away.
const InstallCustomFolder*
InstallConfig::FindCustomFolder(const std::string& name) const
{
	for (const InstallCustomFolder& folder : customFolders) {
		if (folder.name == name)
			return &folder;
	}
	return nullptr;
}
