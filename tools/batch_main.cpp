// vakkenwerk-batch: runs puzzles from standard input through the real window,
// headless, and prints the state that each solve run leaves.
//
//   vakkenwerk-batch [--paste] [--shown] < puzzles.txt
//
// The window is not shown unless --shown asks for it: a shown window repaints
// at both message points of every run, which nobody sees here. The output is
// the same either way.
//
// One puzzle a line (see board::parsePuzzle); blank lines are skipped. For each
// puzzle one line goes to standard output (see board::stateText). Bad lines, the
// error reports of solve runs and a summary go to standard error. The exit
// status is listed in the manual page (app/vakkenwerk-batch.6.in) and below.

#include "app/cli.h"
#include "board/boardio.h"
#include "platform/application.h"
#include "platform/characters.h"
#include "tools/headless.h"
#include "tools/linereader.h"
#include "window/puzzle.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <variant>
#include <vector>

namespace {

// Whether all 81 cells hold a digit 1..9.
bool filledCompletely(const Thoofdblad &window)
{
    for (int n = 1; n <= 81; ++n) {
        const QString text = board::cell(window, n)->text();
        if (text.size() != 1 || text[0] < u'1' || text[0] > u'9')
            return false;
    }
    return true;
}

// Exit statuses: cli::success (every line a puzzle, every run gave the inputs
// back), someFailed, cli::badUsage (an unknown option or an argument) and
// cli::ioFailed (standard output not written, or standard input not read).
constexpr int someFailed = 1; // a line that is not a puzzle, or inputs left disabled

// No puzzle line is longer: 81 characters of at most 32 bytes each in UTF-8 (a
// character as a person sees it may be several code points, such as an emoji
// with a skin tone or a letter with accents), and a carriage return.
constexpr int puzzleCharacters = 81;
constexpr qsizetype maxLineBytes = puzzleCharacters * 32 + 1;

// Why standard input or output failed: `what`, and the system's reason.
QString failure(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// The name this program was started under, for its messages.
QString programName()
{
    return cli::programName(QCoreApplication::arguments().value(0), "vakkenwerk-batch");
}

struct Options
{
    bool paste = false;
    bool shown = false;
};

// Reads the command line. Returns the options, or the exit status when the
// program ends here (after --help, --version or a wrong command line).
std::variant<Options, int> readCommandLine(const cli::ClosedStreams &closed)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs puzzles from standard input, one a line, through the vakkenwerk window and "
        "prints the state each run leaves.\n\n"
        "Input: 81 characters a line, 1-9 a given and '.', '0' or '-' an empty cell.\n"
        "Output: a line a puzzle: the 81 cell texts ('.' empty), a space, the 81 done flags "
        "(0/1), a space, the 729 candidates (0/1, candidate row by candidate row).\n"
        "Standard error: bad lines, error reports and a summary.\n"
        "Exit status: 0 all well, 1 a bad line or inputs left disabled, 2 a wrong command "
        "line, 3 input or output failed. See vakkenwerk-batch(6)."));
    cli::addStandardOptions(parser);
    const QCommandLineOption pasteOption(
        QStringLiteral("paste"),
        QStringLiteral("Take any other printable character but a space (an emoji, a letter) as "
                       "a cell text put in by pasting."));
    parser.addOption(pasteOption);
    const QCommandLineOption shownOption(
        QStringLiteral("shown"),
        QStringLiteral("Show the window (on the offscreen platform unless QT_QPA_PLATFORM names "
                       "another) and let each run repaint it, as the program does; slower, with "
                       "the same output."));
    parser.addOption(shownOption);

    const QString program = programName();
    if (const auto status = cli::parse(parser, QCoreApplication::arguments(), program, closed))
        return *status;
    if (!parser.positionalArguments().isEmpty()) {
        cli::complain(program, QStringLiteral("unexpected argument '%1' (puzzles come on "
                                              "standard input)")
                                   .arg(parser.positionalArguments().constFirst()));
        return cli::badUsage;
    }
    if (closed.input)
        return cli::closedStreamFailure(program, "cannot read standard input", "standard input");
    if (closed.output)
        return cli::closedStreamFailure(program, "cannot write standard output", "standard output");
    return Options{parser.isSet(pasteOption), parser.isSet(shownOption)};
}

// What a batch of puzzles came to.
struct Tally
{
    std::vector<qint64> runNanoseconds;
    int badLines = 0;
    int lockedRuns = 0;
    int filledCompletely = 0;
    QString ioError; // why standard input or output failed, if it did
};

// Reading: runs every puzzle line of standard input through the window,
// prints the state each run leaves, and reports bad lines and error reports
// on standard error. Stops at the first input or output failure.
Tally runPuzzles(const Options &options)
{
    QString report;
    Application().setReporter([&report](const QString &, const QString &text) { report = text; });

    Thoofdblad window;
    if (options.shown)
        window.show();

    QTextStream err(stderr);
    Tally tally;
    LineReader reader(stdin, maxLineBytes);
    QByteArray bytes;
    for (int lineNumber = 1;; ++lineNumber) {
        const LineReader::Result result = reader.next(&bytes);
        if (result == LineReader::Result::End)
            break;
        if (result == LineReader::Result::Failed) {
            tally.ioError = failure("cannot read standard input");
            break;
        }
        if (result == LineReader::Result::TooLong) {
            // The first maxLineBytes bytes hold more characters than a puzzle
            // and the carriage return a line may end with.
            const bool manyCharacters =
                characters(QString::fromUtf8(bytes)).size() > puzzleCharacters + 1;
            err << "line " << lineNumber << ": not a puzzle: "
                << (manyCharacters ? "has more than 81 characters, a puzzle has 81"
                                   : "longer than any puzzle can be")
                << Qt::endl;
            ++tally.badLines;
            continue;
        }

        const auto line = cli::inputLine(bytes);
        if (!line)
            continue;

        QString reason;
        const auto cells = board::parsePuzzle(*line, options.paste, &reason);
        if (!cells) {
            err << "line " << lineNumber << ": not a puzzle: " << reason << Qt::endl;
            ++tally.badLines;
            continue;
        }

        board::enterPuzzle(window, *cells);
        report.clear();
        QElapsedTimer timer;
        timer.start();
        window.startknop->click();
        tally.runNanoseconds.push_back(timer.nsecsElapsed());

        const QByteArray state = board::stateText(window).toUtf8() + '\n';
        if (std::fwrite(state.constData(), 1, state.size(), stdout) != size_t(state.size())) {
            tally.ioError = failure("cannot write standard output");
            break;
        }
        if (!report.isEmpty())
            err << "line " << lineNumber << ": report: " << report << Qt::endl;
        if (!board::inputsEnabled(window)) {
            err << "line " << lineNumber << ": inputs left disabled after the run" << Qt::endl;
            ++tally.lockedRuns;
        }
        if (filledCompletely(window))
            ++tally.filledCompletely;
    }
    if (tally.ioError.isEmpty() && std::fflush(stdout) != 0)
        tally.ioError = failure("cannot write standard output");
    return tally;
}

// Summarising: one line on standard error, and the exit status.
int summarise(Tally &tally)
{
    double medianMs = 0;
    auto &times = tally.runNanoseconds;
    if (!times.empty()) {
        auto middle = times.begin() + times.size() / 2;
        std::nth_element(times.begin(), middle, times.end());
        medianMs = *middle / 1e6;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    QTextStream err(stderr);
    if (!tally.ioError.isEmpty())
        cli::complain(programName(), tally.ioError);
    err << "puzzles read: " << times.size() << ", filled completely: " << tally.filledCompletely
        << ", median solve run: " << QString::number(medianMs, 'f', 3) << " ms"
        << ", peak memory: " << usage.ru_maxrss << " KiB" << Qt::endl;

    if (!tally.ioError.isEmpty())
        return cli::ioFailed;
    return tally.badLines > 0 || tally.lockedRuns > 0 ? someFailed : cli::success;
}

} // namespace

int main(int argc, char *argv[])
{
    const cli::ClosedStreams closed = cli::guardStandardStreams();
    HeadlessApplication qtApplication(argc, argv);

    const auto options = readCommandLine(closed);
    if (const int *status = std::get_if<int>(&options))
        return *status;

    Tally tally = runPuzzles(std::get<Options>(options));
    return summarise(tally);
}
