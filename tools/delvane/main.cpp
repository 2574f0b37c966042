// Delvane: the uninstaller. The installer puts it into the installation
// folder with the record of what it installed as a resource ('VNKR' 1).
// Run, it removes every file marked removable and what the installation
// created, puts back the files it replaced and removes the script sections
// it added. Files changed since they were installed are kept unless the
// person agrees to remove them (unattended: kept).

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "InstallRecord.h"
#include "InstallUI.h"
#include "PagesLauncher.h"

namespace {

std::string
OwnPath()
{
	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return std::string();
	return std::string(path, size_t(length));
}

} // namespace

int
main(int argc, char** argv)
{
	bool unattended = false;
	bool listOnly = false;
	bool terminalOnly = false;
	std::string file;
	for (int i = 1; i < argc; i++) {
		std::string arg = argv[i];
		if (arg == "--help" || arg == "-h") {
			printf("Usage: %s [--unattended] [--list] [--file <uninstaller>]\n"
			       "Removes what the installation of this product put in place.\n\n"
			       "  --unattended   remove without asking; files changed since are kept\n"
			       "  --list         show what would be done, and stop\n"
			       "  --terminal     ask in the terminal even when a display is there\n",
			    argv[0]);
			return 0;
		} else if (arg == "--unattended") {
			unattended = true;
		} else if (arg == "--terminal") {
			terminalOnly = true;
		} else if (arg == "--list") {
			listOnly = true;
		} else if (arg == "--file" && i + 1 < argc) {
			file = argv[++i];
		} else {
			fprintf(stderr, "Unknown option '%s' (see --help).\n", arg.c_str());
			return 2;
		}
	}
	if (file.empty())
		file = OwnPath();

	InstallRecord record;
	if (!InstallRecord::ReadFrom(file, record)) {
		fprintf(stderr, "This uninstaller carries no usable record of an installation; "
		                "nothing was removed.\n");
		return 1;
	}
	if (!unattended && !listOnly && !terminalOnly && PagesLauncher::DisplayNamed()) {
		int status = PagesLauncher::Run(file, { "--uninstall", file });
		if (status >= 0)
			return status;
		fprintf(stderr, "The uninstaller's window cannot be shown here; going on in the terminal.\n");
	}

	TerminalUI terminal;
	UnattendedUI quietUI;
	InstallUI& ui = unattended || listOnly ? (InstallUI&)quietUI : (InstallUI&)terminal;
	std::string title = record.appName + (record.version.empty() ? "" : " " + record.version);
	if (listOnly) {
		for (const std::string& line : record.Describe())
			printf("%s\n", line.c_str());
		return 0;
	}
	ui.Say("Uninstalling " + title + " from " + record.target + ".");
	if (!unattended && !ui.Confirm("Remove " + title + "?", false)) {
		ui.Say("Nothing was removed.");
		return 2;
	}
	std::vector<std::string> problems;
	bool complete = record.Undo(unattended ? nullptr : &ui, false, problems);
	for (const std::string& problem : problems)
		ui.Say(problem);
	ui.Say(complete ? title + " was removed." : title + " was removed in part; see above.");
	return complete ? 0 : 1;
}
