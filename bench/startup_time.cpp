// vakkenwerk-startup-time: starts the program as app/main.cpp does and quits
// as soon as the window is exposed on the display, printing how long that
// took from the start of main(). Timing the whole process from outside (see
// bench/startup.sh) adds loading and tear-down.

#include "app/commandline.h"
#include "countuptohere.h"
#include "platform/qt/peers.h"
#include "startup/messages.h"
#include "startup/startup.h"
#include "window/puzzle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    messages::install();
    const auto start = commandline::read(argc, argv);
    if (const int *status = std::get_if<int>(&start))
        return *status;
    std::unique_ptr<QApplication> qtApplication;
    {
        const messages::OpeningDisplay opening(QStringLiteral("vakkenwerk-startup-time"),
                                               std::get<commandline::Start>(start).display);
        qtApplication = std::make_unique<QApplication>(argc, argv);
    }
    startApplication();

    // As main() has it: the window lives as long as the program.
    static Thoofdblad *const hoofdblad = new Thoofdblad;
    commandline::open(*hoofdblad, std::get<commandline::Start>(start));
    while (!qtOf(*hoofdblad).windowHandle() || !qtOf(*hoofdblad).windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    VAKKENWERK_COUNT_UP_TO_HERE();

    std::printf("%.2f ms from main() to the window exposed\n", sinceMain.nsecsElapsed() / 1e6);
    // Closed as "Stoppen" closes it, and the program ends.
    qtOf(*hoofdblad).close();
    return 0;
}
