/*
 * Carries out an install: Run settles the options with the person, checks the requirements and
 * passes the chosen files to Install, which does the disk work. The helpers change the disk first
 * and then add a matching item to fRecord; a failing one returns false, and _Fail keeps the first
 * message. Install stops at the first false and plays fRecord backwards through Undo. The
 * uninstaller must come last, because it stores a copy of the record and anything recorded later
 * would be missing from it.
 */
#include "InstallSession.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

#include <Launch.h>
#include <Resources.h>
#include <File.h>

#include "InstallPackage.h"
#include "InstallUI.h"
#include "Requirements.h"
#include "ScriptSections.h"

namespace {

bool
Exists(const std::string& path)
{
	struct stat st;
	return lstat(path.c_str(), &st) == 0;
}

// Gives "/usr" for "/usr/lib", "/" for "/usr" and "." for a bare name, so the climb in
// _MakeFolders comes to an end for absolute and relative paths alike.
std::string
Parent(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : path.substr(0, slash);
}

std::string
LeafOf(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A free name beside `path` for the thing that is there now: "name (old)",
// "name (old 2)", ...
std::string
FreeName(const std::string& path, const char* word)
{
	for (int n = 1;; n++) {
		std::string candidate = path + " (" + word;
		if (n > 1)
			candidate += " " + std::to_string(n);
		candidate += ")";
		if (!Exists(candidate))
			return candidate;
	}
}

// A free hidden name beside `path` that keeps a replaced file.
std::string
BackupName(const std::string& path)
{
	// The copy stays in the same folder, so that moving it there and back is a plain rename. For
	// "/a/b" the names tried are "/a/.b.replaced", "/a/.b.replaced-2" and so on.
	std::string base = Parent(path) + "/." + LeafOf(path) + ".replaced";
	for (int n = 1;; n++) {
		std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
		if (!Exists(candidate))
			return candidate;
	}
}

// The product's name as one file name.
std::string
SafeName(const std::string& name)
{
	// "A/B" becomes "A-B"; an empty name, "." and ".." become "product", since none of them can
	// name a file.
	std::string safe = name.empty() ? "product" : name;
	for (char& c : safe) {
		if (c == '/' || c == '\n')
			c = '-';
	}
	return safe == "." || safe == ".." ? "product" : safe;
}

} // namespace

InstallSession::InstallSession(InstallPackage& package, const InstallConfig& config, InstallUI& ui) :
    fPackage(package),
    fConfig(config),
    fUI(ui)
{
}

std::string
InstallSession::UninstallerName() const
{
	return "Uninstall " + SafeName(fConfig.appName);
}

// Returns pointers into fConfig.files, valid as long as that list is not changed. When no groups
// are given the first configured one is used; with none configured either, nothing is selected. A
// file in two chosen groups is listed once.
std::vector<const InstallFile*>
InstallSession::Selected(const std::vector<std::string>& groups) const
{
	std::vector<std::string> chosen = groups;
	if (chosen.empty() && !fConfig.groups.empty())
		chosen.push_back(fConfig.groups.front().name);
	std::vector<const InstallFile*> files;
	for (const InstallFile& file : fConfig.files) {
		for (const std::string& group : chosen) {
			if (file.groups.count(group) != 0) {
				files.push_back(&file);
				break;
			}
		}
	}
	return files;
}

std::vector<std::string>
InstallSession::Plan(const InstallOptions& options) const
{
	InstallFolders folders(fConfig, options.target, options.systemWide);
	std::vector<std::string> lines;
	for (const InstallFile* file : Selected(options.groups)) {
		std::string folder;
		std::string line = file->leaf + " -> ";
		line += folders.Resolve(file->destination, folder) ? folder + "/" + file->leaf
		                                                   : "(unknown destination \"" + file->destination + "\")";
		std::string linkFolder;
		if (file->link != "None" && folders.Resolve(file->link, linkFolder))
			line += ", link in " + linkFolder;
		lines.push_back(line);
	}
	return lines;
}

void
InstallSession::_Fail(const std::string& error)
{
	// The first message is the cause; later ones must not cover it.
	if (fError.empty())
		fError = error;
}

// Climbs to the nearest existing folder and creates downwards from there. With only "/a" present,
// "/a/b/c" records "/a/b" and then "/a/b/c", so Undo removes the inner one first. Folders that
// were there before are not recorded, and Undo leaves them alone.
bool
InstallSession::_MakeFolders(const std::string& path)
{
	if (path.empty() || path == "/")
		return true;
	struct stat st;
	if (stat(path.c_str(), &st) == 0) {
		if (S_ISDIR(st.st_mode))
			return true;
		_Fail("'" + path + "' is not a folder.");
		return false;
	}
	if (!_MakeFolders(Parent(path)))
		return false;
	if (mkdir(path.c_str(), 0755) != 0) {
		_Fail("The folder '" + path + "' cannot be created: " + strerror(errno) + ".");
		return false;
	}
	RecordItem item;
	item.kind = RecordItem::kCreatedFolder;
	item.path = path;
	fRecord.Add(item);
	fLog.push_back("created the folder " + path);
	return true;
}

// Clears `path` for a new entry by the rule "Prompt", "Replace" or "Rename".
// skip is set when the person chose to keep what is there.
bool
InstallSession::_MakeRoom(const std::string& path, const std::string& rule, bool isLink,
    const InstallOptions& options, bool& skip)
{
	skip = false;
	if (!Exists(path))
		return true;
	std::string action = rule == "Replace" ? "replace" : rule == "Rename" ? "rename" : "";
	if (action.empty()) {
		// The number is an index into the list given to Choose: "rename" is 1, "keep" is 2, and
		// anything else is 0, which replaces.
		int fallback = options.existing == "rename" ? 1 : options.existing == "keep" ? 2 : 0;
		int choice = fUI.Choose("'" + path + "' already exists.",
		    { "Replace it", "Rename it and install beside it", "Keep it and skip this item" }, fallback);
		action = choice == 1 ? "rename" : choice == 2 ? "keep" : "replace";
	}
	if (action == "keep") {
		skip = true;
		fLog.push_back("kept " + path);
		return true;
	}
	RecordItem item;
	item.path = path;
	if (action == "rename") {
		item.kind = RecordItem::kMoved;
		item.other = FreeName(path, "old");
		fLog.push_back("renamed " + path + " to " + item.other);
	} else {
		item.kind = RecordItem::kReplaced;
		// A replaced link is only a pointer: it is not worth keeping.
		if (fConfig.optSaveReplaced && !isLink)
			item.other = BackupName(path);
		fLog.push_back("replaced " + path);
	}
	// A filled name means the old entry is moved there; an empty one means it is deleted, and Undo
	// then has nothing to put back.
	if (!item.other.empty()) {
		if (rename(path.c_str(), item.other.c_str()) != 0) {
			_Fail("'" + path + "' cannot be moved aside: " + strerror(errno) + ".");
			return false;
		}
	} else if (!InstallRecord::RemoveTree(path)) {
		_Fail("'" + path + "' cannot be replaced: " + strerror(errno) + ".");
		return false;
	}
	// Added before the caller puts the new entry in place, so that Undo removes the new entry
	// first and finds the path free.
	fRecord.Add(item);
	return true;
}

// Unpacks into a staging folder, clears the final path, moves the entry in, records it and makes
// its link. Unpacking comes before _MakeRoom, so a damaged archive fails while the existing file
// is still untouched.
bool
InstallSession::_InstallFile(const InstallFile& file, const InstallFolders& folders,
    const InstallOptions& options)
{
	std::string folder;
	if (!folders.Resolve(file.destination, folder)) {
		_Fail("The destination \"" + file.destination + "\" of '" + file.leaf
		    + "' is not known on this machine.");
		return false;
	}
	if (!_MakeFolders(folder))
		return false;

	// Unpack beside the destination, so that moving it into place is one
	// rename on the same volume.
	std::string staging = folder + "/.ostrel-XXXXXX";
	if (mkdtemp(&staging[0]) == nullptr) {
		_Fail("Cannot write into '" + folder + "': " + strerror(errno) + ".");
		return false;
	}
	std::string root, error;
	// The file's index picks its archive: index 3 is resource 2103.
	int32 id = InstallPackage::kFirstFileID + file.index;
	if (!fPackage.ExtractArchive(id, staging, root, error)) {
		InstallRecord::RemoveTree(staging);
		_Fail("'" + file.leaf + "' cannot be installed: " + error + ".");
		return false;
	}
	std::string final = folder + "/" + root;
	// A custom folder with replaceExisting overrides the file's own rule, so no question is asked
	// there.
	const InstallCustomFolder* custom = fConfig.FindCustomFolder(file.destination);
	std::string rule = file.destinationExists;
	if (custom != nullptr && custom->replaceExisting)
		rule = "Replace";
	bool skip = false;
	if (!_MakeRoom(final, rule, false, options, skip)) {
		InstallRecord::RemoveTree(staging);
		return false;
	}
	// A skipped file counts as success but gets no record item and no link.
	if (skip) {
		InstallRecord::RemoveTree(staging);
		return true;
	}
	if (rename((staging + "/" + root).c_str(), final.c_str()) != 0) {
		_Fail("'" + final + "' cannot be installed: " + strerror(errno) + ".");
		InstallRecord::RemoveTree(staging);
		return false;
	}
	rmdir(staging.c_str());
	if (!fRecord.AddEntry(final, file.deinstallable)) {
		_Fail("'" + final + "' cannot be read back after installing it.");
		return false;
	}
	fLog.push_back("installed " + final);
	return _InstallLink(file, final, folders, options);
}

bool
InstallSession::_InstallLink(const InstallFile& file, const std::string& installed,
    const InstallFolders& folders, const InstallOptions& options)
{
	if (file.link == "None" || file.link.empty())
		return true;
	std::string folder;
	if (!folders.Resolve(file.link, folder)) {
		_Fail("The link folder \"" + file.link + "\" of '" + file.leaf + "' is not known on this machine.");
		return false;
	}
	if (!_MakeFolders(folder))
		return false;
	std::string link = folder + "/" + LeafOf(installed);
	// A link folder equal to the destination would put the link on the file itself; _MakeRoom
	// would then move away or delete what was just installed.
	if (link == installed)
		return true;
	bool skip = false;
	if (!_MakeRoom(link, file.linkExists, true, options, skip))
		return false;
	if (skip)
		return true;
	if (symlink(installed.c_str(), link.c_str()) != 0) {
		_Fail("The link '" + link + "' cannot be made: " + strerror(errno) + ".");
		return false;
	}
	RecordItem item;
	item.kind = RecordItem::kLink;
	item.path = link;
	item.other = installed;
	item.deinstallable = file.deinstallable;
	fRecord.Add(item);
	fLog.push_back("linked " + link + " to " + installed);
	return true;
}

// Passes over scripts that are disabled or empty. A script without a tag uses the product's name,
// and the recorded tag tells Undo which section to remove.
bool
InstallSession::_AddScripts(const InstallOptions& options)
{
	for (const InstallScript& script : fConfig.scripts) {
		if (!script.enabled || script.contents.empty())
			continue;
		std::string path = ScriptSections::ScriptFor(script.field, options.systemWide);
		std::string tag = script.tag.empty() ? fConfig.appName : script.tag;
		std::string error;
		// This must be asked before Put, after which the section is there in either case.
		bool existed = ScriptSections::Has(path, tag);
		if (!ScriptSections::Put(path, tag, script.contents, error)) {
			_Fail("The start-up script section cannot be added: " + error + ".");
			return false;
		}
		// A reinstall replaced its own section: the uninstaller removes it
		// either way, a rollback only when this run added it.
		RecordItem item;
		item.kind = RecordItem::kScript;
		item.path = path;
		item.other = tag;
		if (!existed)
			fRecord.Add(item);
		fLog.push_back((existed ? "replaced" : "added") + std::string(" the section \"") + tag
		    + "\" in " + path);
	}
	return true;
}

// Writes the steps logged so far over the log of an earlier install. The log is recorded like an
// installed file, so it goes with the rest; if it is edited later, Undo sees it as changed.
bool
InstallSession::_WriteLog(const std::string& target)
{
	std::string path = target + "/" + SafeName(fConfig.appName) + " install log.txt";
	std::ofstream out(path, std::ios::trunc);
	time_t now = time(nullptr);
	char when[64];
	strftime(when, sizeof(when), "%Y-%m-%d %H:%M:%S", localtime(&now));
	out << "Installation of " << fConfig.appName << " " << fConfig.version << " on " << when
	    << "\n";
	for (const std::string& line : fLog)
		out << line << "\n";
	// Closing flushes what is still buffered, so the test below also sees a late write error such
	// as a full disk, and AddFile sums the complete file.
	out.close();
	if (!out) {
		_Fail("The installation log '" + path + "' cannot be written.");
		return false;
	}
	return fRecord.AddFile(path, true);
}

bool
InstallSession::_InstallUninstaller(const std::string& target)
{
	if (!fPackage.HasArchive(InstallPackage::kUninstallerID))
		return true;
	std::string staging = target + "/.ostrel-XXXXXX";
	if (mkdtemp(&staging[0]) == nullptr) {
		_Fail("Cannot write into '" + target + "': " + strerror(errno) + ".");
		return false;
	}
	std::string root, error;
	if (!fPackage.ExtractArchive(InstallPackage::kUninstallerID, staging, root, error)) {
		InstallRecord::RemoveTree(staging);
		_Fail("The uninstaller cannot be installed: " + error + ".");
		return false;
	}
	std::string path = target + "/" + UninstallerName();
	// The uninstaller of an earlier install of this product is replaced.
	if (Exists(path))
		unlink(path.c_str());
	if (rename((staging + "/" + root).c_str(), path.c_str()) != 0) {
		InstallRecord::RemoveTree(staging);
		_Fail("The uninstaller cannot be installed: " + std::string(strerror(errno)) + ".");
		return false;
	}
	rmdir(staging.c_str());
	chmod(path.c_str(), 0755);
	// The item is added before Write, so the stored record names the uninstaller too and Undo can
	// delete it.
	RecordItem item;
	item.kind = RecordItem::kUninstaller;
	item.path = path;
	fRecord.Add(item);

	BMessage record;
	fRecord.Write(record);
	BMallocIO flat;
	ssize_t size = 0;
	BFile file(path.c_str(), B_READ_WRITE);
	BResources resources;
	// Each step runs only while status is B_OK, so the message below reports the first failure.
	// Sync is what writes the added resource to the file.
	status_t status = file.InitCheck();
	if (status == B_OK)
		status = resources.SetTo(&file);
	if (status == B_OK)
		status = record.Flatten(&flat, &size);
	if (status == B_OK)
		status = resources.AddResource(InstallRecord::kResourceType, InstallRecord::kResourceID,
		    flat.Buffer(), flat.BufferLength(), "VNK:install_record");
	if (status == B_OK)
		status = resources.Sync();
	if (status != B_OK) {
		_Fail("The uninstaller's record cannot be written: " + std::string(strerror_be(status)) + ".");
		return false;
	}
	return true;
}

// Clears the record, error and log first, so a second call does not carry over old items. After
// that ok guards the steps: a failure skips the remaining ones and leads to the rollback.
bool
InstallSession::Install(const InstallOptions& options, const std::vector<const InstallFile*>& files)
{
	fRecord = InstallRecord();
	fRecord.appName = fConfig.appName;
	fRecord.version = fConfig.version;
	fRecord.target = options.target;
	fError.clear();
	fLog.clear();
	InstallFolders folders(fConfig, options.target, options.systemWide);

	// There is one step for each file and one for finishing: with 3 files the calls count from 1
	// to 4 of 4.
	int steps = int(files.size()) + 1;
	int step = 0;
	bool ok = _MakeFolders(options.target);
	for (const InstallFile* file : files) {
		if (!ok)
			break;
		fUI.Progress(++step, steps, file->leaf);
		ok = _InstallFile(*file, folders, options);
	}
	if (ok && fConfig.optCreateStartup) {
		std::string startup;
		if (fConfig.FindCustomFolder("StartUp") != nullptr && folders.Resolve("StartUp", startup))
			ok = _MakeFolders(startup);
	}
	if (ok) {
		fUI.Progress(++step, steps, "Finishing");
		ok = _AddScripts(options);
	}
	if (ok && fConfig.optLog)
		ok = _WriteLog(options.target);
	if (ok)
		ok = _InstallUninstaller(options.target);
	if (ok)
		return true;

	std::vector<std::string> problems;
	// With no ui and removeChanged set, a rollback asks nothing and does not spare a file because
	// its sum differs. fError still holds the cause for Run.
	fRecord.Undo(nullptr, true, problems);
	for (const std::string& problem : problems)
		fUI.Error("While undoing the installation: " + problem);
	return false;
}

// Returns 0 when installed or only listed, 1 when the install failed, 2 for a refused licence or
// an unknown group, and 3 for unmet requirements. The options are filled in along the way, so the
// caller sees the final target and groups.
int
InstallSession::Run(InstallOptions& options)
{
	bool systemWide = options.systemWide;
	if (options.target.empty())
		options.target = InstallFolders::DefaultTarget(fConfig, fPackage.Path(), systemWide);
	// A relative target is joined to the current folder: "app" in "/home" becomes "/home/app".
	// InstallRecord::Read refuses items whose path does not start with a slash.
	if (options.target[0] != '/') {
		char cwd[4096];
		if (getcwd(cwd, sizeof(cwd)) != nullptr)
			options.target = std::string(cwd) + "/" + options.target;
	}

	if (options.listOnly) {
		for (const std::string& line : Plan(options))
			fUI.Say(line);
		return 0;
	}

	std::string title = fConfig.appName;
	if (!fConfig.version.empty())
		title += " " + fConfig.version;
	fUI.Say("Welcome to the installation of " + title + ".");
	if (!fConfig.company.empty())
		fUI.Say("From " + fConfig.company + ".");

	if (!fConfig.license.empty()) {
		fUI.Say("\nLicence agreement:\n\n" + fConfig.license + "\n");
		// Nobody can answer in an unattended run, so consent must come from the options; at the
		// prompt the default is no.
		bool accepted = fUI.Unattended() ? options.acceptLicense
		                                 : fUI.Confirm("Do you accept the licence agreement?", false);
		if (!accepted) {
			fUI.Error(fUI.Unattended()
			        ? "The licence agreement was not accepted (give --accept-license to accept it)."
			        : "The licence agreement was not accepted; nothing was installed.");
			return 2;
		}
	}

	// Asked only when there is a choice to make; if the groups stay empty, Selected takes the
	// first one.
	if (!fUI.Unattended() && fConfig.groups.size() > 1 && options.groups.empty()) {
		std::vector<std::string> choices;
		for (const InstallGroup& group : fConfig.groups)
			choices.push_back(group.description.empty() ? group.name
			                                            : group.name + ": " + group.description);
		options.groups.push_back(fConfig.groups[fUI.Choose("Which installation?", choices, 0)].name);
	}
	// Selected would silently pass over an unknown name, so the names are checked here.
	for (const std::string& group : options.groups) {
		bool known = false;
		for (const InstallGroup& g : fConfig.groups)
			known = known || g.name == group;
		if (!known) {
			fUI.Error("There is no installation group \"" + group + "\".");
			return 2;
		}
	}

	if (!fUI.Unattended())
		options.target = fUI.Ask("Install into which folder?", options.target);

	// Runs once the target is settled and before the disk is touched. Warnings let the install go
	// on; failures are all shown before it stops.
	RequirementResult requirements = Requirements::Check(fConfig, options.target);
	for (const std::string& warning : requirements.warnings)
		fUI.Say("Warning: " + warning);
	if (!requirements.failures.empty()) {
		for (const std::string& failure : requirements.failures)
			fUI.Error(failure);
		fUI.Error("The installation cannot go on; nothing was installed.");
		return 3;
	}

	std::vector<const InstallFile*> files = Selected(options.groups);
	if (!Install(options, files)) {
		fUI.Error(fError);
		fUI.Error("The installation failed; nothing was left installed.");
		return 1;
	}

	fUI.Say("\n" + title + " is installed in " + options.target + ".");
	if (!fConfig.comments.empty())
		fUI.Say(fConfig.comments);
	for (const InstallFile* file : files) {
		if (!file->autoLaunch || file->type != 1)
			continue;
		std::string folder;
		InstallFolders folders(fConfig, options.target, options.systemWide);
		if (!folders.Resolve(file->destination, folder))
			continue;
		std::string program = folder + "/" + file->leaf;
		// Unattended, options.launch decides; otherwise the person is asked about each program,
		// with yes as the default. The install is already complete, so a failed start is only a
		// warning and the result stays 0.
		bool launch = fUI.Unattended() ? options.launch
		                               : fUI.Confirm("Start " + file->leaf + " now?"
		                                       + (file->autoLaunchReason.empty() ? "" : " (" + file->autoLaunchReason + ")"),
		                                   true);
		if (launch) {
			const char* argv[] = { program.c_str(), nullptr };
			if (vn_start_program(argv) != B_OK)
				fUI.Say("Warning: " + file->leaf + " could not be started.");
		}
	}
	if (fConfig.openFolder && !fUI.Unattended()) {
		const char* argv[] = { "xdg-open", options.target.c_str(), nullptr };
		vn_start_program(argv);
	}
	if (fConfig.askRestart && !fUI.Unattended()) {
		// The default is no, and a restart command that cannot be started only leads to a message.
		if (fUI.Confirm("The installation asks for a restart of the computer. Restart now?", false)) {
			const char* argv[] = { "systemctl", "reboot", nullptr };
			if (vn_start_program(argv) != B_OK)
				fUI.Say("Please restart the computer yourself.");
		}
	}
	return 0;
}
