// vakkenwerk-startup-time: starts the program as app/main.cpp does and quits
// as soon as the window is exposed on the display, printing how long that
// took from the start of main(). Timing the whole process from outside (see
// bench/startup.sh) adds loading and tear-down.

#include "app/startup.h"
#include "window/puzzle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <cstdio>

// Under valgrind's callgrind, the instructions up to the window exposed are
// written out at that moment (bench/per_board.sh reads them); elsewhere this
// does nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VAKKENWERK_COUNT_UP_TO_HERE() CALLGRIND_DUMP_STATS_AT("exposed")
#else
#define VAKKENWERK_COUNT_UP_TO_HERE()
#endif

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    QApplication qtApplication(argc, argv);
    startApplication();

    Thoofdblad hoofdblad;
    hoofdblad.show();
    while (!hoofdblad.windowHandle() || !hoofdblad.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    VAKKENWERK_COUNT_UP_TO_HERE();

    std::printf("%.2f ms from main() to the window exposed\n", sinceMain.nsecsElapsed() / 1e6);
    return 0;
}
