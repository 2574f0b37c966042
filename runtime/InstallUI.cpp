/*
 * Carries the installer's questions and messages to a pair of C streams or, in the unattended
 * form, hands the caller's default straight back. In the terminal form a question prints its
 * prompt and reads one line through _ReadLine. An empty line or the end of input gives the
 * fallback, so a closed input cannot hang an install. Errors go to standard error in both forms,
 * even when quiet.
 */
#include "InstallUI.h"

#include <cstdlib>

TerminalUI::TerminalUI(FILE* in, FILE* out) :
    fIn(in),
    fOut(out)
{
}

// Reads one line without its newline. False only when the input ends before any character; a last
// line that lacks a newline still counts as an answer.
bool
TerminalUI::_ReadLine(std::string& line)
{
	line.clear();
	// Prompts end without a newline, so a buffered stream could hold them back while fgetc waits.
	fflush(fOut);
	int c;
	while ((c = fgetc(fIn)) != EOF && c != '\n')
		line += char(c);
	if (c == EOF && line.empty())
		return false;
	while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
		line.pop_back();
	return true;
}

void
TerminalUI::Say(const std::string& text)
{
	fprintf(fOut, "%s\n", text.c_str());
}

void
TerminalUI::Error(const std::string& text)
{
	fprintf(stderr, "%s\n", text.c_str());
}

bool
TerminalUI::Confirm(const std::string& question, bool fallback)
{
	for (;;) {
		fprintf(fOut, "%s [%s] ", question.c_str(), fallback ? "Y/n" : "y/N");
		std::string line;
		// The end of input has to leave the loop here, since asking again would never get an
		// answer.
		if (!_ReadLine(line)) {
			fprintf(fOut, "\n");
			return fallback;
		}
		if (line.empty())
			return fallback;
		if (line == "y" || line == "Y" || line == "yes" || line == "Yes")
			return true;
		if (line == "n" || line == "N" || line == "no" || line == "No")
			return false;
		fprintf(fOut, "Please answer y or n.\n");
	}
}

int
TerminalUI::Choose(const std::string& question, const std::vector<std::string>& choices,
    int fallback)
{
	fprintf(fOut, "%s\n", question.c_str());
	for (size_t i = 0; i < choices.size(); i++)
		fprintf(fOut, "  %zu) %s\n", i + 1, choices[i].c_str());
	for (;;) {
		// People count from 1, callers from 0: fallback 0 is shown as "[1]", and typing "2"
		// returns 1.
		fprintf(fOut, "Choice [%d]: ", fallback + 1);
		std::string line;
		if (!_ReadLine(line)) {
			fprintf(fOut, "\n");
			return fallback;
		}
		if (line.empty())
			return fallback;
		char* end = nullptr;
		long value = strtol(line.c_str(), &end, 10);
		// The whole line must be a number, so "2x" is refused. A value too big for long is clamped
		// by strtol and then fails the range test.
		if (end != nullptr && *end == '\0' && value >= 1 && value <= long(choices.size()))
			return int(value - 1);
		fprintf(fOut, "Please type a number from 1 to %zu.\n", choices.size());
	}
}

std::string
TerminalUI::Ask(const std::string& question, const std::string& fallback)
{
	fprintf(fOut, "%s [%s]: ", question.c_str(), fallback.c_str());
	std::string line;
	if (!_ReadLine(line) || line.empty())
		return fallback;
	return line;
}

void
TerminalUI::Progress(int step, int steps, const std::string& item)
{
	fprintf(fOut, "[%d/%d] %s\n", step, steps, item.c_str());
}

UnattendedUI::UnattendedUI(bool quiet) :
    fQuiet(quiet)
{
}

void
UnattendedUI::Say(const std::string& text)
{
	if (!fQuiet)
		printf("%s\n", text.c_str());
}

void
UnattendedUI::Error(const std::string& text)
{
	fprintf(stderr, "%s\n", text.c_str());
}

bool
UnattendedUI::Confirm(const std::string&, bool fallback)
{
	return fallback;
}

int
UnattendedUI::Choose(const std::string&, const std::vector<std::string>&, int fallback)
{
	return fallback;
}

std::string
UnattendedUI::Ask(const std::string&, const std::string& fallback)
{
	return fallback;
}

void
UnattendedUI::Progress(int step, int steps, const std::string& item)
{
	if (!fQuiet)
		printf("[%d/%d] %s\n", step, steps, item.c_str());
}
