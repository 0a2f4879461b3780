// Benchmarks of the real window, offscreen: creating it, a reset, a solve run
// and a control lookup.

#include "board/board.h"
#include "board/boardio.h"
#include "tools/headless.h"
#include "window/puzzle.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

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
    window.show();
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
        window.show();
    QApplication::processEvents();
    QString error;
    const QStringList cells = *board::parsePuzzle(QLatin1String(puzzle), false, &error);
    for (auto _ : state) {
        state.PauseTiming();
        board::enterPuzzle(window, cells);
        QApplication::processEvents(); // the reset's repaint is not the run's
        state.ResumeTiming();
        window.startknop->click();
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
        benchmark::DoNotOptimize(window.FindComponent(board::candidateName(P, Q)));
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
        benchmark::DoNotOptimize(window.FindComponent(u"StartKnop"));
}
BENCHMARK(lookupOfAnotherShape);

} // namespace

int main(int argc, char *argv[])
{
    HeadlessApplication qtApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
