// vakkenwerk-batch: runs puzzles from standard input through the real window,
// headless, and prints the state that each solve run leaves.
//
//   vakkenwerk-batch [--paste] [--shown] [--explain] [--grid] [--jobs N] < puzzles.txt
//
// The window is not shown unless --shown asks for it: a shown window repaints
// at both message points of every run, which nobody sees here. The output is
// the same either way.
//
// Puzzles come in any of the forms PuzzleReader reads, one after another. For
// each puzzle one line goes to standard output (see board::stateText), or with
// --grid its grid and a verdict; --explain puts the run's steps before it. What
// is not a puzzle, contradicting givens, the error reports of solve runs and a
// summary go to standard error, each naming the line where its puzzle starts.
// With --jobs N, N worker processes (this program with --worker) run a share of
// the puzzles each, and the output and reports are put back in input order,
// byte for byte as one process writes them. The exit status is listed in the
// manual page (app/vakkenwerk-batch.6.in) and below.

#include "app/cli.h"
#include "board/boardio.h"
#include "board/outcome.h"
#include "board/puzzlereader.h"
#include "platform/application.h"
#include "platform/characters.h"
#include "tools/headless.h"
#include "tools/linereader.h"
#include "tools/runexplainer.h"
#include "window/puzzle.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <variant>
#include <vector>

namespace {

// Whether all 81 cells hold a digit 1..9.
bool filledCompletely(const Thoofdblad &window)
{
    for (int n = 1; n <= 81; ++n)
        if (!board::isDigit(board::cell(window, n)->text()))
            return false;
    return true;
}

// Exit statuses: cli::success (every item a puzzle, no givens contradicting,
// every run gave the inputs back), someFailed, cli::badUsage (an unknown
// option or an argument) and cli::ioFailed (standard output not written, or
// standard input not read).
constexpr int someFailed =
    1; // not a puzzle, contradicting givens, no solution, inputs left disabled

// At most this many worker processes.
constexpr int maxJobs = 64;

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
    bool explain = false;
    bool grid = false;
    int jobs = 1;
    bool worker = false; // one of the worker processes of --jobs
};

// Reads the command line. Returns the options, or the exit status when the
// program ends here (after --help, --version or a wrong command line).
std::variant<Options, int> readCommandLine(const cli::ClosedStreams &closed)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs every puzzle of standard input through the vakkenwerk window and prints the "
        "state each run leaves.\n\n"
        "Input, in any mix: a line of 81 characters, 1-9 a given and '.', '0' or '-' an empty "
        "cell; a grid of 9 lines of 9 cells, with or without spaces, '|' between boxes and "
        "separator lines of '-' and '|' or '+' (qqwing's readable and compact forms), '_' "
        "empty too; qqwing's --csv form; '#' comment lines; blank lines between puzzles.\n"
        "Output: a line a puzzle: the 81 cell texts ('.' empty), a space, the 81 done flags "
        "(0/1), a space, the 729 candidates (0/1, candidate row by candidate row).\n"
        "Standard error: what is not a puzzle, contradicting givens (\"line 1: r1c1 and r1c2 "
        "both hold 7 in row 1 and box 1\"), error reports, each by the line where its puzzle "
        "starts, and a summary.\n"
        "Exit status: 0 all well, 1 text that is no puzzle, contradicting givens, a puzzle with "
        "no solution or inputs left disabled, 2 a wrong command line, 3 input or output failed. "
        "See vakkenwerk-batch(6).\n\n"
        "Example: qqwing --generate 3 | vakkenwerk-batch --grid --explain"));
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
    const QCommandLineOption explainOption(
        QStringLiteral("explain"),
        QStringLiteral("Before each puzzle's output, a '#' comment line for every digit the run "
                       "writes, in order: the pass, the cell and digit (r4c5=6) and why. Each of "
                       "the 81 passes carries the placed digits into the candidates, then makes "
                       "the box check (boxes 1-9 in reading order, 1 top left, 9 bottom right), "
                       "the row check and the column check. 'Its last candidate' was met by the "
                       "check named; 'the only place for 6 in box 5, found by the box check of "
                       "pass 1' is a hidden single: that check narrowed the cell to the digit, "
                       "and a later check wrote it, in the next pass where the checks after it "
                       "had passed the cell. A last line gives the cells left open and whether "
                       "the run came to a dead end (no solution)."));
    parser.addOption(explainOption);
    const QCommandLineOption gridOption(
        QStringLiteral("grid"),
        QStringLiteral("Print each result as a 9-line grid and a verdict as a '#' comment "
                       "(solved, N open, contradictory, or no solution: an open cell with no "
                       "candidate left, or a digit with no place left in a row, column or box), "
                       "for a person to read; the output reads back as input."));
    parser.addOption(gridOption);
    const QCommandLineOption jobsOption(
        QStringLiteral("jobs"),
        QStringLiteral("Spread the puzzles over N worker processes (1 to %1, default 1); the "
                       "output is the same, in input order.")
            .arg(maxJobs),
        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOption(jobsOption);
    QCommandLineOption workerOption(QStringLiteral("worker"));
    workerOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(workerOption);

    const QString program = programName();
    if (const auto status = cli::parse(parser, QCoreApplication::arguments(), program, closed))
        return *status;
    if (!parser.positionalArguments().isEmpty()) {
        cli::complain(program, QStringLiteral("unexpected argument '%1' (puzzles come on "
                                              "standard input)")
                                   .arg(parser.positionalArguments().constFirst()));
        return cli::badUsage;
    }
    bool number = false;
    const int jobs = parser.value(jobsOption).toInt(&number);
    if (!number || jobs < 1 || jobs > maxJobs) {
        cli::complain(program, QStringLiteral("--jobs takes a number from 1 to %1, not '%2'")
                                   .arg(maxJobs)
                                   .arg(parser.value(jobsOption)));
        return cli::badUsage;
    }
    if (closed.input)
        return cli::closedStreamFailure(program, "cannot read standard input", "standard input");
    if (closed.output)
        return cli::closedStreamFailure(program, "cannot write standard output", "standard output");
    Options options;
    options.paste = parser.isSet(pasteOption);
    options.shown = parser.isSet(shownOption);
    options.explain = parser.isSet(explainOption);
    options.grid = parser.isSet(gridOption);
    options.jobs = jobs;
    options.worker = parser.isSet(workerOption);
    return options;
}

// What a batch of puzzles came to.
struct Tally
{
    std::vector<qint64> runNanoseconds;
    int badLines = 0;
    int contradictory = 0;
    int noSolution = 0;
    int lockedRuns = 0;
    int filledCompletely = 0;
    QString ioError; // why standard input or output failed, if it did

    void add(const Tally &other)
    {
        runNanoseconds.insert(runNanoseconds.end(), other.runNanoseconds.begin(),
                              other.runNanoseconds.end());
        badLines += other.badLines;
        contradictory += other.contradictory;
        noSolution += other.noSolution;
        lockedRuns += other.lockedRuns;
        filledCompletely += other.filledCompletely;
        if (ioError.isEmpty())
            ioError = other.ioError;
    }
};

// Reading: feeds standard input to `reader` line by line and hands each puzzle
// and each refusal to `take`, in input order, until `take` returns false or
// the input ends. Returns why standard input could not be read, or nothing.
template <class Take> QString readInput(PuzzleReader &reader, Take take)
{
    LineReader lines(stdin, maxLineBytes);
    QByteArray bytes;
    for (;;) {
        const LineReader::Result result = lines.next(&bytes);
        if (result == LineReader::Result::End)
            break;
        if (result == LineReader::Result::Failed)
            return failure("cannot read standard input");
        QList<PuzzleReader::Item> items;
        if (result == LineReader::Result::TooLong) {
            // The first maxLineBytes bytes hold more characters than a puzzle
            // and the carriage return a line may end with.
            const bool manyCharacters =
                characters(QString::fromUtf8(bytes)).size() > puzzleCharacters + 1;
            items = reader.refuse(
                manyCharacters ? QStringLiteral("has more than 81 characters, a puzzle has 81")
                               : QStringLiteral("longer than any puzzle can be"));
        } else {
            items = reader.feed(QString::fromUtf8(bytes));
        }
        for (const PuzzleReader::Item &item : std::as_const(items))
            if (!take(item))
                return QString();
    }
    for (const PuzzleReader::Item &item : reader.finish())
        if (!take(item))
            return QString();
    return QString();
}

// The window and what goes with it for running puzzles one after another.
struct Runner
{
    explicit Runner(const Options &chosen) : options(chosen)
    {
        Application().setReporter([this](const QString &, const QString &text) { report = text; });
        if (options.explain)
            explainer = std::make_unique<RunExplainer>(window);
        if (options.shown)
            window.show();
    }

    // Runs the puzzle of `item` (or reports why it is none), writes its output,
    // and counts it in *tally. Returns false when standard output failed.
    bool run(const PuzzleReader::Item &item, Tally *tally);

    Options options;
    QString report; // the error report of the last run, if it had one
    Thoofdblad window;
    std::unique_ptr<RunExplainer> explainer;
    QTextStream err{stderr};
};

bool Runner::run(const PuzzleReader::Item &item, Tally *tally)
{
    if (!item.cells) {
        err << "line " << item.line << ": not a puzzle: " << item.reason << Qt::endl;
        ++tally->badLines;
        return true;
    }
    const QStringList contradictions = board::contradictions(*item.cells);
    for (const QString &contradiction : contradictions)
        err << "line " << item.line << ": " << contradiction << Qt::endl;
    if (!contradictions.isEmpty())
        ++tally->contradictory;

    board::enterPuzzle(window, *item.cells);
    report.clear();
    if (explainer)
        explainer->begin();
    QElapsedTimer timer;
    timer.start();
    window.startknop->click();
    tally->runNanoseconds.push_back(timer.nsecsElapsed());

    const bool filled = filledCompletely(window);
    QString text;
    // The explanation and the verdict are comments to the reader of puzzles,
    // so that what is printed reads back as input.
    if (explainer) {
        for (const QString &line : explainer->lines(!report.isEmpty()))
            text += QStringLiteral("# ") + line + u'\n';
    }
    const QString verdict = board::verdict(window, !contradictions.isEmpty(), !report.isEmpty());
    if (options.grid) {
        text += board::gridText(board::cellTexts(window)) +
                QStringLiteral("# line %1: %2\n\n").arg(item.line).arg(verdict);
    } else {
        text += board::stateText(window) + u'\n';
    }
    const QByteArray bytes = text.toUtf8();
    if (std::fwrite(bytes.constData(), 1, bytes.size(), stdout) != size_t(bytes.size())) {
        tally->ioError = failure("cannot write standard output");
        return false;
    }
    if (!report.isEmpty())
        err << "line " << item.line << ": report: " << report << Qt::endl;
    if (!board::inputsEnabled(window)) {
        err << "line " << item.line << ": inputs left disabled after the run" << Qt::endl;
        ++tally->lockedRuns;
    }
    if (filled)
        ++tally->filledCompletely;
    if (board::saysNoSolution(verdict))
        ++tally->noSolution;
    return true;
}

// Runs every puzzle of standard input through one window, prints the state
// each run leaves, and reports on standard error. Stops at the first input or
// output failure.
Tally runPuzzles(const Options &options)
{
    Runner runner(options);
    Tally tally;
    PuzzleReader reader(options.paste);
    const QString readError =
        readInput(reader, [&](const PuzzleReader::Item &item) { return runner.run(item, &tally); });
    if (tally.ioError.isEmpty())
        tally.ioError = readError;
    if (tally.ioError.isEmpty() && std::fflush(stdout) != 0)
        tally.ioError = failure("cannot write standard output");
    return tally;
}

// --jobs: what the main process hands a worker, one item a line: "N<tab>cell
// texts, tab-separated" for the puzzle that starts on line N, "-N<tab>reason"
// for what is not a puzzle. A worker's standard error ends with its tally
// after a record separator.
constexpr char tallyMark = '\x1e';

QByteArray encode(const PuzzleReader::Item &item)
{
    if (!item.cells)
        return QByteArray::number(-item.line) + '\t' + item.reason.toUtf8() + '\n';
    return QByteArray::number(item.line) + '\t' + item.cells->join(u'\t').toUtf8() + '\n';
}

QByteArray tallyText(const Tally &tally)
{
    QByteArray text =
        tallyMark + QByteArray::number(tally.badLines) + ' ' +
        QByteArray::number(tally.contradictory) + ' ' + QByteArray::number(tally.noSolution) + ' ' +
        QByteArray::number(tally.lockedRuns) + ' ' + QByteArray::number(tally.filledCompletely) +
        ' ' + QByteArray::number(tally.ioError.isEmpty() ? 0 : 1) + ' ';
    for (const qint64 nanoseconds : tally.runNanoseconds)
        text += QByteArray::number(nanoseconds) + ',';
    return text + '\n';
}

std::optional<Tally> tallyOf(const QByteArray &text)
{
    const QList<QByteArray> fields = text.trimmed().split(' ');
    if (fields.size() < 6)
        return std::nullopt;
    Tally tally;
    tally.badLines = fields[0].toInt();
    tally.contradictory = fields[1].toInt();
    tally.noSolution = fields[2].toInt();
    tally.lockedRuns = fields[3].toInt();
    tally.filledCompletely = fields[4].toInt();
    if (fields[5] != "0")
        tally.ioError = QStringLiteral("a worker could not write its output");
    if (fields.size() > 6)
        for (const QByteArray &time : fields[6].split(','))
            if (!time.isEmpty())
                tally.runNanoseconds.push_back(time.toLongLong());
    return tally;
}

// A worker of --jobs: runs the items it is handed as the one process would.
int runAsWorker(const Options &options)
{
    Runner runner(options);
    Tally tally;
    LineReader lines(stdin, std::numeric_limits<qsizetype>::max());
    QByteArray bytes;
    while (lines.next(&bytes) == LineReader::Result::Line) {
        const QList<QByteArray> fields = bytes.split('\t');
        PuzzleReader::Item item;
        item.line = fields[0].toInt();
        if (item.line < 0) {
            item.line = -item.line;
            item.reason = QString::fromUtf8(bytes.mid(fields[0].size() + 1));
        } else {
            QStringList cells;
            for (qsizetype i = 1; i < fields.size(); ++i)
                cells << QString::fromUtf8(fields[i]);
            item.cells = cells;
        }
        if (!runner.run(item, &tally))
            break;
    }
    if (tally.ioError.isEmpty() && std::fflush(stdout) != 0)
        tally.ioError = failure("cannot write standard output");
    runner.err.flush();
    std::fputs(tallyText(tally).constData(), stderr);
    return tally.ioError.isEmpty() ? cli::success : cli::ioFailed;
}

// --jobs N: reads the whole input, hands each of N workers an equal share of
// it in input order, and passes on their output and reports in that order:
// the first worker's output as it comes, each later one's once those before
// it have ended.
Tally runInWorkers(const Options &options)
{
    Tally tally;
    PuzzleReader reader(options.paste);
    QList<QByteArray> items;
    tally.ioError = readInput(reader, [&items](const PuzzleReader::Item &item) {
        items << encode(item);
        return true;
    });
    const int jobs = int(std::min<qsizetype>(options.jobs, items.size()));

    QStringList arguments{QStringLiteral("--worker")};
    if (options.paste)
        arguments << QStringLiteral("--paste");
    if (options.shown)
        arguments << QStringLiteral("--shown");
    if (options.explain)
        arguments << QStringLiteral("--explain");
    if (options.grid)
        arguments << QStringLiteral("--grid");

    struct Worker
    {
        std::unique_ptr<QProcess> process;
        QByteArray out;
        QByteArray err;
        bool ended = false;
    };
    std::vector<Worker> workers(jobs);
    int head = 0; // the worker whose output is passed on as it comes
    QEventLoop loop;
    bool outputFailed = false;
    const auto passOn = [&]() {
        while (head < jobs && !outputFailed) {
            Worker &worker = workers[head];
            if (!worker.process)
                return; // not started yet: one before it failed to start at once
            worker.out += worker.process->readAllStandardOutput();
            if (std::fwrite(worker.out.constData(), 1, worker.out.size(), stdout) !=
                size_t(worker.out.size())) {
                outputFailed = true;
                break;
            }
            worker.out.clear();
            if (!worker.ended)
                return;
            if (std::fflush(stdout) != 0) {
                outputFailed = true;
                break;
            }
            worker.err += worker.process->readAllStandardError();
            const qsizetype mark = worker.err.lastIndexOf(tallyMark);
            std::fwrite(worker.err.constData(), 1, mark < 0 ? worker.err.size() : mark, stderr);
            std::fflush(stderr);
            const auto part = mark < 0 ? std::nullopt : tallyOf(worker.err.mid(mark + 1));
            if (part) {
                tally.add(*part);
            } else if (tally.ioError.isEmpty()) {
                tally.ioError = QStringLiteral("worker %1 ended without its summary: %2")
                                    .arg(head + 1)
                                    .arg(worker.process->errorString());
            }
            ++head;
        }
        if (outputFailed && tally.ioError.isEmpty()) {
            tally.ioError = failure("cannot write standard output");
            // Each worker stops at its next write into the pipe that is closed
            // here, as one process stops, and still sends its tally.
            for (Worker &worker : workers)
                if (worker.process)
                    worker.process->closeReadChannel(QProcess::StandardOutput);
        }
        loop.quit();
    };

    qsizetype from = 0;
    for (int i = 0; i < jobs; ++i) {
        Worker &worker = workers[i];
        worker.process = std::make_unique<QProcess>();
        QProcess *process = worker.process.get();
        QObject::connect(process, &QProcess::readyReadStandardOutput, process, [&, i]() {
            if (i == head)
                passOn();
            else
                workers[i].out += workers[i].process->readAllStandardOutput();
        });
        QObject::connect(process, &QProcess::readyReadStandardError, process, [&, i]() {
            workers[i].err += workers[i].process->readAllStandardError();
        });
        const auto ended = [&, i]() {
            if (workers[i].ended)
                return;
            workers[i].ended = true;
            if (i == head)
                passOn();
        };
        QObject::connect(process, &QProcess::finished, process, ended);
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [ended](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart)
                                 ended();
                         });
        process->start(QCoreApplication::applicationFilePath(), arguments);
        const qsizetype to = items.size() * (i + 1) / jobs;
        for (qsizetype k = from; k < to; ++k)
            process->write(items[k]);
        process->closeWriteChannel();
        from = to;
    }
    if (head < jobs)
        loop.exec();
    for (Worker &worker : workers)
        worker.process->waitForFinished(-1);
    // After a failed write, the workers from the one whose output was being
    // written on have not been counted yet: their reports and tallies.
    for (int i = head; outputFailed && i < jobs; ++i) {
        Worker &worker = workers[i];
        worker.err += worker.process->readAllStandardError();
        const qsizetype mark = worker.err.lastIndexOf(tallyMark);
        std::fwrite(worker.err.constData(), 1, mark < 0 ? worker.err.size() : mark, stderr);
        if (const auto part = mark < 0 ? std::nullopt : tallyOf(worker.err.mid(mark + 1)))
            tally.add(*part);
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
    // The largest of this process and its workers, if it had any.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    rusage workers{};
    getrusage(RUSAGE_CHILDREN, &workers);

    QTextStream err(stderr);
    if (!tally.ioError.isEmpty())
        cli::complain(programName(), tally.ioError);
    err << "puzzles read: " << times.size() << ", filled completely: " << tally.filledCompletely
        << ", contradictory: " << tally.contradictory << ", no solution: " << tally.noSolution
        << ", median solve run: " << QString::number(medianMs, 'f', 3) << " ms"
        << ", peak memory: " << std::max(usage.ru_maxrss, workers.ru_maxrss) << " KiB" << Qt::endl;

    if (!tally.ioError.isEmpty())
        return cli::ioFailed;
    return tally.badLines > 0 || tally.contradictory > 0 || tally.noSolution > 0 ||
                   tally.lockedRuns > 0
               ? someFailed
               : cli::success;
}

} // namespace

int main(int argc, char *argv[])
{
    const cli::ClosedStreams closed = cli::guardStandardStreams();
    HeadlessApplication qtApplication(argc, argv);

    const auto options = readCommandLine(closed);
    if (const int *status = std::get_if<int>(&options))
        return *status;

    const Options &chosen = std::get<Options>(options);
    if (chosen.worker)
        return runAsWorker(chosen);
    Tally tally = chosen.jobs > 1 ? runInWorkers(chosen) : runPuzzles(chosen);
    return summarise(tally);
}
