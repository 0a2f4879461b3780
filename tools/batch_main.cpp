// vakkenwerk-batch: runs puzzles from standard input through the real window,
// headless, and prints the state that each solve run leaves.
//
//   vakkenwerk-batch [--paste] < puzzles.txt
//
// One puzzle a line (see batch::parsePuzzle); blank lines are skipped. For each
// puzzle one line goes to standard output (see batch::describe). Bad lines, the
// error reports of solve runs and a summary go to standard error.

#include "platform/application.h"
#include "tools/batchrun.h"
#include "tools/headless.h"
#include "window/puzzle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

int main(int argc, char *argv[])
{
    HeadlessApplication qtApplication(argc, argv);

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool paste = arguments.contains(QStringLiteral("--paste"));
    for (const QString &argument : arguments) {
        if (argument != QStringLiteral("--paste")) {
            std::fprintf(stderr, "usage: vakkenwerk-batch [--paste] < puzzles\n");
            return 2;
        }
    }

    QString report;
    Application().setReporter([&report](const QString &, const QString &text) { report = text; });

    Thoofdblad window;
    window.show();

    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::vector<qint64> nanoseconds;
    int lineNumber = 0;
    int badLines = 0;
    int lockedRuns = 0;
    int complete = 0;
    QString line;
    while (in.readLineInto(&line)) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;

        QString reason;
        const auto cells = batch::parsePuzzle(line, paste, &reason);
        if (!cells) {
            err << "line " << lineNumber << ": not a puzzle: " << reason << Qt::endl;
            ++badLines;
            continue;
        }

        batch::enterPuzzle(window, *cells);
        report.clear();
        QElapsedTimer timer;
        timer.start();
        window.startknop->click();
        nanoseconds.push_back(timer.nsecsElapsed());

        out << batch::describe(window) << '\n';
        if (!report.isEmpty())
            err << "line " << lineNumber << ": report: " << report << Qt::endl;
        if (!batch::inputsEnabled(window)) {
            err << "line " << lineNumber << ": inputs left disabled after the run" << Qt::endl;
            ++lockedRuns;
        }
        if (batch::filledCompletely(window))
            ++complete;
    }
    out.flush();

    double medianMs = 0;
    if (!nanoseconds.empty()) {
        auto middle = nanoseconds.begin() + nanoseconds.size() / 2;
        std::nth_element(nanoseconds.begin(), middle, nanoseconds.end());
        medianMs = *middle / 1e6;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    err << "puzzles read: " << nanoseconds.size() << ", filled completely: " << complete
        << ", median solve run: " << QString::number(medianMs, 'f', 3) << " ms"
        << ", peak memory: " << usage.ru_maxrss << " KiB" << Qt::endl;
    return badLines > 0 || lockedRuns > 0 ? 1 : 0;
}
