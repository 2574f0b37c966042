// Loading text into a word-wrapping text view: a text without any blank or
// line break (a damaged document), whose time should grow with its length,
// not with its square; and a large normal text of short lines.

#include <benchmark/benchmark.h>

#include <cstdlib>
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
	std::string text;
	for (int64_t i = 0; i < state.range(0); i++)
		text += char('a' + i % 26);
	Load(state, text);
}
BENCHMARK(BM_UnbrokenWord)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void
BM_NormalText(benchmark::State& state)
{
	const std::string line = "The licensee may copy and distribute the program, under these terms.\n";
	std::string text;
	while (text.size() < size_t(state.range(0)))
		text += line;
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
