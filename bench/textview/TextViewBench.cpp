// Loading text into a word-wrapping text view: a text without any blank or
// line break (a damaged document), whose time should grow with its length,
// not with its square; and a large normal text of short lines. Both texts
// are random, so no line or piece repeats and nothing is measured from a
// cache of widths already known; each text is loaded once for the same
// reason.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include <Application.h>
#include <TestHooks.h>
#include <TextView.h>
#include <Window.h>

namespace {

BWindow* sWindow = nullptr;
BTextView* sView = nullptr;

void
Load(benchmark::State& state, const std::string& text)
{
	for (auto _ : state) {
		sWindow->Lock();
		sView->SetText(text.c_str(), int32(text.size()));
		sWindow->Unlock();
	}
	state.counters["lines"] = sView->CountLines();
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void
BM_UnbrokenWord(benchmark::State& state)
{
	std::mt19937 random(uint32_t(state.range(0)));
	std::string text;
	for (int64_t i = 0; i < state.range(0); i++)
		text += char('a' + random() % 26);
	Load(state, text);
}
BENCHMARK(BM_UnbrokenWord)
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void
BM_NormalText(benchmark::State& state)
{
	// Lines of about 70 bytes, of words of 2 to 9 letters.
	std::mt19937 random(11);
	std::string text;
	std::string line;
	while (text.size() < size_t(state.range(0))) {
		int letters = 2 + int(random() % 8);
		for (int i = 0; i < letters; i++)
			line += char('a' + random() % 26);
		if (line.size() > 64) {
			text += line + "\n";
			line.clear();
		} else
			line += ' ';
	}
	Load(state, text);
}
BENCHMARK(BM_NormalText)
    ->Arg(1 << 20)
    ->Arg(24 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int
main(int argc, char** argv)
{
	setenv("QT_QPA_PLATFORM", "offscreen", 1);
	BApplication* app = new BApplication("application/x-vnd.Varnook-bench-textview");
	sWindow = new BWindow(BRect(50, 50, 549, 449), "Text", B_TITLED_WINDOW, 0);
	BRect frame(0, 0, 499, 399);
	sView = new BTextView(frame, "text", frame.InsetByCopy(4, 4), B_FOLLOW_ALL, B_WILL_DRAW);
	sView->SetWordWrap(true);
	sWindow->AddChild(sView);
	sWindow->Show();
	vn_test::WaitForIdle();

	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	if (sWindow->Lock())
		sWindow->Quit();
	vn_test::WaitForIdle(1000000);
	delete app;
	return 0;
}
