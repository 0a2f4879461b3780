// vakkenwerk-lookup-recorder: writes, one a line, the names of the controls
// that the solve run behind "starten" looks up on the worst board, in the
// order it looks them up: the run of bench/run_floor.cpp replays them. Built
// from the program's own sources with every lookup noted
// (VAKKENWERK_RECORD_LOOKUPS); the window is shown, as the measured run's is.
//
//   vakkenwerk-lookup-recorder [PUZZLE] > names.txt

#include "board/boardio.h"
#include "platform/qt/peers.h"
#include "platform/qt/qtypes.h"
#include "tools/headless.h"
#include "window/puzzle.h"
#include "worstboard.h"

#include <QPushButton>
#include <QWindow>

#include <cstdio>

namespace {
bool recording = false;
QStringList names;
} // namespace

void TForm::noteLookup(StringView name)
{
    if (recording)
        names.append(qString(name));
}

int main(int argc, char *argv[])
{
    HeadlessApplication application(argc, argv);
    const QString puzzle = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QLatin1String(worstBoard);
    String error;
    const auto cells = board::parsePuzzle(stringView(puzzle), false, &error);
    if (!cells) {
        std::fprintf(stderr, "vakkenwerk-lookup-recorder: %s\n", Utf8(error).c_str());
        return 2;
    }
    Thoofdblad window;
    qtOf(window).show();
    while (!qtOf(window).windowHandle() || !qtOf(window).windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The second run is recorded, as the measured runs follow a first one.
    for (int run = 1; run <= 2; ++run) {
        board::enterPuzzle(window, *cells);
        QCoreApplication::processEvents();
        recording = run == 2;
        qtOf(window.startknop)->click();
        recording = false;
    }
    for (const QString &name : std::as_const(names))
        std::printf("%s\n", qPrintable(name));
    return 0;
}
