// Ostrel: the installer runtime. An installer is this program with the
// builder's resources behind it: the configuration ('CSTR' 2002), the
// uninstaller ('RAWT' 2001) and one zip archive per file ('RAWT' 2100 + i).
// Run, it installs the product: in the terminal, asking as it goes, or
// unattended with defaults and the answers given on the command line.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "InstallConfig.h"
#include "InstallPackage.h"
#include "InstallSession.h"
#include "InstallUI.h"
#include "PagesLauncher.h"

namespace {

void
PrintHelp(const char* program)
{
	printf("Usage: %s [options]\n"
	       "Installs the product this installer carries.\n\n"
	       "  --unattended          install without asking: defaults and the answers below\n"
	       "  --target <folder>     install into this folder\n"
	       "  --groups <a,b,...>    install these install groups (default: the first)\n"
	       "  --accept-license      accept the licence agreement (needed unattended)\n"
	       "  --existing <answer>   for items that ask when they exist: replace, rename, keep\n"
	       "  --launch              start the applications marked to start after installing\n"
	       "  --user                install for this user, even as root\n"
	       "  --terminal            ask in the terminal even when a display is there\n"
	       "  --list                show what would be installed where, and stop\n"
	       "  --contents            show the configuration and archives it carries, and stop\n"
	       "  --file <installer>    read this installer instead of the running program\n"
	       "  --help                show this text\n",
	    program);
}

// Splits at commas and drops empty items: "a,,b," gives "a" and "b", and an empty text gives an
// empty list. The loop also runs with start equal to the size, where find reports no comma and the
// empty rest is dropped.
std::vector<std::string>
SplitList(const std::string& text)
{
	std::vector<std::string> items;
	size_t start = 0;
	while (start <= text.size()) {
		size_t end = text.find(',', start);
		if (end == std::string::npos)
			end = text.size();
		if (end > start)
			items.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	return items;
}

// Follows the link that Linux keeps to the running program. Returns an empty string when it cannot
// be read.
std::string
OwnPath()
{
	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return std::string();
	// readlink does not end the path with a zero byte, so the length has to be passed.
	return std::string(path, size_t(length));
}

} // namespace

// Reads the options, opens the installer, then takes one of three ways: print the contents, hand
// over to the window program, or run the session here. Returns 2 for a wrong command line and 1
// when the installer cannot be opened; otherwise the status comes from the way taken.
int
main(int argc, char** argv)
{
	InstallOptions options;
	// Root installs for the whole system unless --user follows.
	options.systemWide = geteuid() == 0;
	bool unattended = false;
	bool contents = false;
	bool terminalOnly = false;
	std::string installer;
	for (int i = 1; i < argc; i++) {
		std::string arg = argv[i];
		// Takes the next argument as the option's value and moves i past it, so the loop does not
		// read it as an option. It is taken even when it starts with "--"; if there is none, the
		// program exits with 2.
		auto value = [&](std::string& out) {
			if (i + 1 >= argc) {
				fprintf(stderr, "%s needs a value (see --help).\n", arg.c_str());
				exit(2);
			}
			out = argv[++i];
		};
		std::string text;
		if (arg == "--help" || arg == "-h") {
			PrintHelp(argv[0]);
			return 0;
		} else if (arg == "--unattended") {
			unattended = true;
		} else if (arg == "--target") {
			value(options.target);
		} else if (arg == "--groups") {
			value(text);
			// Replaces the list, so the last --groups counts.
			options.groups = SplitList(text);
		} else if (arg == "--accept-license") {
			options.acceptLicense = true;
		} else if (arg == "--existing") {
			value(options.existing);
			if (options.existing != "replace" && options.existing != "rename"
			    && options.existing != "keep") {
				fprintf(stderr, "--existing takes replace, rename or keep.\n");
				return 2;
			}
		} else if (arg == "--launch") {
			options.launch = true;
		} else if (arg == "--user") {
			options.systemWide = false;
		} else if (arg == "--list") {
			options.listOnly = true;
		} else if (arg == "--terminal") {
			terminalOnly = true;
		} else if (arg == "--contents") {
			contents = true;
		} else if (arg == "--file") {
			value(installer);
		} else {
			fprintf(stderr, "Unknown option '%s' (see --help).\n", arg.c_str());
			return 2;
		}
	}
	// Without --file the program reads the resources attached to itself.
	if (installer.empty())
		installer = OwnPath();

	InstallPackage package;
	std::string error;
	if (!package.Open(installer, error)) {
		fprintf(stderr, "%s\n", error.c_str());
		return 1;
	}
	// Needs only the opened package, so it comes before any window or question.
	if (contents) {
		printf("Ostrel: the installer runtime (application/x-vnd.Quendel.Ostrk).\n");
		package.PrintContents();
		return 0;
	}
	// The window is for runs that may ask: --unattended, --list and --terminal each keep the run
	// in this process.
	if (!unattended && !options.listOnly && !terminalOnly && PagesLauncher::DisplayNamed()) {
		std::vector<std::string> args = { "--file", installer };
		if (!options.target.empty()) {
			args.push_back("--target");
			args.push_back(options.target);
		}
		// Each group gets its own --groups, because the window program takes the value as one name
		// and does not split it at commas.
		for (const std::string& group : options.groups) {
			args.push_back("--groups");
			args.push_back(group);
		}
		// Nothing is passed for a system-wide install, as the window program starts from the same
		// check for root.
		if (!options.systemWide)
			args.push_back("--user");
		int status = PagesLauncher::Run(installer, args);
		// A status of 0 or more is the window's final result, so cancelling there (2) does not
		// start the questions again in the terminal. Only a negative one goes on below.
		if (status >= 0)
			return status;
		fprintf(stderr, "The installer's window cannot be shown here; going on in the terminal.\n");
	}
	InstallConfig config;
	config.Read(package.Configuration());

	TerminalUI terminal;
	UnattendedUI quiet;
	// Listing uses the quiet interface too, so it does not stop to ask. Both sides are cast to the
	// base because the two classes have no common type for the conditional otherwise.
	InstallUI& ui = unattended || options.listOnly ? (InstallUI&)quiet : (InstallUI&)terminal;
	InstallSession session(package, config, ui);
	return session.Run(options);
}
