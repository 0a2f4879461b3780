// Benchmarks of the real window, offscreen: creating it, a reset, a solve run,
// a control lookup and an insertion far past the end of a cell.

#include "board/board.h"
#include "board/boardio.h"
#include "platform/qt/edit.h"
#include "platform/qt/peers.h"
#include "platform/qt/qtypes.h"
#include "tools/headless.h"
#include "window/puzzle.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <climits>

#include <sys/resource.h>

namespace {

// The puzzles of the solve-run cases.
const char *const emptyBoard =
    ".................................................................................";
// Solved by the singles within a few passes (from qqwing, "simple").
const char *const solvable =
    ".5.2879..7......2......4....8.56......4.72....2.1...7..6....5....5..9.82.4.......";
// Needs more than singles (from qqwing, "expert"): every pass walks every
// cell left open.
const char *const stuck =
    "....8.2....8.....3627.1.....8....7.9.73...6..9.6..8..17......5.....6.1..235.9...7";
// Stalls after the singles place three digits (from qqwing, "expert"): 55
// cells stay open, so every pass walks all of them.
const char *const worst =
    "1.7..........65.....8...46...61..39.84........9..........3...89..9.8..7.5...7...3";

void windowCreation(benchmark::State &state)
{
    for (auto _ : state) {
        Thoofdblad window; // creation includes the reset of its creation event
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(windowCreation)->Unit(benchmark::kMillisecond);

void reset(benchmark::State &state)
{
    Thoofdblad window;
    qtOf(window).show();
    for (auto _ : state)
        window.initialiseren();
}
BENCHMARK(reset)->Unit(benchmark::kMicrosecond);

// A run on the shown window includes its two repaints; on a hidden one it is
// the solver's work alone.
void solveRun(benchmark::State &state, const char *puzzle, bool shown)
{
    Thoofdblad window;
    if (shown)
        qtOf(window).show();
    QApplication::processEvents();
    String error;
    const std::vector<String> cells = *board::parsePuzzle(FromUtf8(puzzle), false, &error);
    for (auto _ : state) {
        state.PauseTiming();
        board::enterPuzzle(window, cells);
        QApplication::processEvents(); // the reset's repaint is not the run's
        state.ResumeTiming();
        qtOf(window.startknop)->click();
    }
}
BENCHMARK_CAPTURE(solveRun, empty_board, emptyBoard, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solveRun, solved_by_singles, solvable, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solveRun, needs_more_than_singles, stuck, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solveRun, leaves_55_open, worst, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solveRun, empty_board_hidden_window, emptyBoard, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solveRun, needs_more_than_singles_hidden_window, stuck, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solveRun, leaves_55_open_hidden_window, worst, false)
    ->Unit(benchmark::kMillisecond);

void lookup(benchmark::State &state)
{
    Thoofdblad window;
    int P = 1;
    int Q = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qtFind(window, board::candidateName(P, Q)));
        if (++Q > 27) {
            Q = 1;
            P = P % 27 + 1;
        }
    }
}
BENCHMARK(lookup);

// A name of another shape than the composed ones: the walk over all controls.
void lookupOfAnotherShape(benchmark::State &state)
{
    Thoofdblad window;
    for (auto _ : state)
        benchmark::DoNotOptimize(qtFind(window, u"StartKnop"));
}
BENCHMARK(lookupOfAnotherShape);

// The peak resident set of the process so far, in kB.
long peakResident()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What a screen reader's EditableText.insertText(2147483647, "7") does to a
// cell (the accessibility interface the bus calls): into an empty cell, which
// takes the "7" at its end, emptied again by the program each time; and into
// a full one, which keeps what it holds. The counter is how far the peak
// resident set grew over the whole benchmark.
void insertionPastTheEnd(benchmark::State &state, bool full)
{
    Thoofdblad window;
    qtOf(window).show();
    auto *cell = static_cast<QtEdit *>(qtFind(window, u"edit1"));
    QAccessibleEditableTextInterface *text =
        QAccessible::queryAccessibleInterface(cell)->editableTextInterface();
    cell->SetText(full ? QStringLiteral("5") : QString());
    const long before = peakResident();
    for (auto _ : state) {
        text->insertText(INT_MAX, QStringLiteral("7"));
        if (!full)
            cell->SetText(QString());
    }
    if (cell->text() != (full ? QStringLiteral("5") : QString()))
        state.SkipWithError("the cell did not keep the rule");
    state.counters["peak_growth_kB"] = double(peakResident() - before);
}
BENCHMARK_CAPTURE(insertionPastTheEnd, into_an_empty_cell_then_emptied, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(insertionPastTheEnd, into_a_full_cell, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    HeadlessApplication qtApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
