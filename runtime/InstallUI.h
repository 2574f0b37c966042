#pragma once

// How an install or uninstall talks to the person running it. The terminal
// form asks on standard input; the unattended form answers every question
// with its default (or the answer given on the command line) and only
// reports. The page form (windows) implements the same calls.

#include <cstdio>
#include <string>
#include <vector>

class InstallUI {
public:
	virtual ~InstallUI() = default;

	/// A text for the person (a page heading, a warning, a result).
	virtual void Say(const std::string& text) = 0;
	/// An error that stops the work.
	virtual void Error(const std::string& text) = 0;
	/// A yes/no question; `fallback` is the answer when nobody answers.
	virtual bool Confirm(const std::string& question, bool fallback) = 0;
	/// One of `choices` (index), `fallback` when nobody answers.
	virtual int Choose(const std::string& question, const std::vector<std::string>& choices,
	    int fallback) = 0;
	/// A line of text, `fallback` when nobody answers.
	virtual std::string Ask(const std::string& question, const std::string& fallback) = 0;
	/// Step `step` (1-based) of `steps` has started.
	virtual void Progress(int step, int steps, const std::string& item) = 0;
	/// True when nobody is there to answer (unattended).
	virtual bool Unattended() const = 0;
};

/// Questions on standard input, texts on standard output.
class TerminalUI : public InstallUI {
public:
	TerminalUI(FILE* in = stdin, FILE* out = stdout);
	void Say(const std::string& text) override;
	void Error(const std::string& text) override;
	bool Confirm(const std::string& question, bool fallback) override;
	int Choose(const std::string& question, const std::vector<std::string>& choices,
	    int fallback) override;
	std::string Ask(const std::string& question, const std::string& fallback) override;
	void Progress(int step, int steps, const std::string& item) override;
	bool Unattended() const override { return false; }

private:
	bool _ReadLine(std::string& line);

	FILE* fIn;
	FILE* fOut;
};

/// Every question answered with its default; texts on standard output
/// unless quiet.
class UnattendedUI : public InstallUI {
public:
	explicit UnattendedUI(bool quiet = false);
	void Say(const std::string& text) override;
	void Error(const std::string& text) override;
	bool Confirm(const std::string& question, bool fallback) override;
	int Choose(const std::string& question, const std::vector<std::string>& choices,
	    int fallback) override;
	std::string Ask(const std::string& question, const std::string& fallback) override;
	void Progress(int step, int steps, const std::string& item) override;
	bool Unattended() const override { return true; }

private:
	bool fQuiet;
};
