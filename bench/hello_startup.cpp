// vakkenwerk-hello-startup: the yardstick for the program's start-up. A
// hello-world Qt Widgets window, started and shown the way bench/startup_time.cpp
// starts the program, quitting as soon as the window is exposed.

#include "countuptohere.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWindow>

#include <cstdio>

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
    hello.close(); // as the program's window is closed
    return 0;
}
