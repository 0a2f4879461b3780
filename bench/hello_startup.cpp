// vakkenwerk-hello-startup: the yardstick for the program's start-up. A
// hello-world Qt Widgets window, started and shown the way bench/startup_time.cpp
// starts the program, quitting as soon as the window is exposed.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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

    QLabel hello(QStringLiteral("Hello, world"));
    hello.show();
    while (!hello.windowHandle() || !hello.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    VAKKENWERK_COUNT_UP_TO_HERE();

    std::printf("%.2f ms from main() to the window exposed\n", sinceMain.nsecsElapsed() / 1e6);
    return 0;
}
