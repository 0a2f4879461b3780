// vakkenwerk-worst-run: the solve run on the worst board, and its floor, on
// the shown window (offscreen by default), for callgrind to count.
//
//   vakkenwerk-worst-run RUNS
//       RUNS solve runs on the worst board, each after the board is entered
//       afresh (its reset and repaint not in the run): counted inside
//       QAbstractButton::click().
//   vakkenwerk-worst-run --floor NAMES RUNS
//       RUNS times the floor of that run: the lookups it makes, as
//       vakkenwerk-lookup-recorder wrote them to NAMES, replayed alone
//       (each name composed as the program composes it, and looked up), and
//       one full repaint of the window's shown content: counted inside
//       floorOfTheRun.
//
// bench/anchors.sh runs both and prints the ratio.

#include "board/board.h"
#include "board/boardio.h"
#include "platform/qt/peers.h"
#include "platform/qt/qtypes.h"
#include "tools/headless.h"
#include "window/puzzle.h"
#include "worstboard.h"

#include <QFile>
#include <QPushButton>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Lookup
{
    bool cell; // "edit", else "checkbox"
    int number;
};

// The names as the program composes them: "edit" or "checkbox" and a number.
std::vector<Lookup> readLookups(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "vakkenwerk-worst-run: %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        std::exit(2);
    }
    std::vector<Lookup> lookups;
    while (!file.atEnd()) {
        const QString name = QString::fromLatin1(file.readLine()).trimmed();
        if (name.isEmpty())
            continue;
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        const QString prefix = name.left(digits).toLower();
        const int number = name.mid(digits).toInt();
        if (prefix == QLatin1String("edit"))
            lookups.push_back({true, number});
        else if (prefix == QLatin1String("checkbox"))
            lookups.push_back({false, number});
        else {
            std::fprintf(stderr, "vakkenwerk-worst-run: %s: not a composed name\n",
                         qPrintable(name));
            std::exit(2);
        }
    }
    return lookups;
}

[[gnu::noinline]] void floorOfTheRun(Thoofdblad &window, const std::vector<Lookup> &lookups)
{
    quintptr found = 0;
    // Each name composed from its prefix as the board store composes it.
    for (const Lookup &lookup : lookups)
        found ^= reinterpret_cast<quintptr>(
            lookup.cell ? window.FindComponent(board::cellName(lookup.number))
                        : window.FindComponent(board::doneFlagName(lookup.number)));
    qtOf(window).widget()->repaint();
    if (found == 1) // never: keeps the lookups from being left out
        std::puts("");
}

} // namespace

int main(int argc, char *argv[])
{
    HeadlessApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool floor = arguments.value(0) == QLatin1String("--floor");
    const int runs = arguments.value(floor ? 2 : 0).toInt();
    if (runs < 1 || (floor && arguments.size() != 3) || (!floor && arguments.size() != 1)) {
        std::fprintf(stderr, "usage: vakkenwerk-worst-run RUNS | --floor NAMES RUNS\n");
        return 2;
    }
    const std::vector<Lookup> lookups =
        floor ? readLookups(arguments.value(1)) : std::vector<Lookup>();
    String error;
    const std::vector<String> cells = *board::parsePuzzle(FromUtf8(worstBoard), false, &error);

    Thoofdblad window;
    qtOf(window).show();
    while (!qtOf(window).windowHandle() || !qtOf(window).windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (int run = 1; run <= runs; ++run) {
        board::enterPuzzle(window, cells);
        QCoreApplication::processEvents(); // the reset's repaint is not the run's
        if (floor)
            floorOfTheRun(window, lookups);
        else
            qtOf(window.startknop)->click();
    }
    std::printf("%d open cells, %zu lookups replayed a run\n", board::openCells(window),
                lookups.size());
    return 0;
}
