// The batch companion's command line, its input, the run of one puzzle, the
// output and the summary (see batch.h); the pool of --jobs is batchpool.cpp.

#include "tools/batch.h"
#include "platform/qt/peers.h"

#include "board/boardio.h"
#include "board/outcome.h"
#include "platform/qt/application.h"
#include "platform/qt/characters.h"
#include "tools/batchparts.h"
#include "tools/batchprogress.h"
#include "tools/runexplainer.h"
#include "window/puzzle.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace batch {

namespace {

// The name readCommandLine found in argv[0]: the one source of the name.
QString &startedAs()
{
    static QString name;
    return name;
}

} // namespace

QString programName()
{
    return startedAs().isEmpty() ? QStringLiteral("vakkenwerk-batch") : startedAs();
}

void complain(QIODevice *err, const QString &text)
{
    writeAll(err, cli::messageLine(programName(), text));
}

// Gives the options or, where cli::parse() or a check below ends the matter, the exit status to
// leave with. Closed streams are looked at last, once it is known whether standard input will be
// read.
std::variant<Options, int> readCommandLine(const QStringList &arguments,
                                           const cli::ClosedStreams &closed)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs every puzzle of the FILEs (standard input when there are none, or for '-') "
        "through the vakkenwerk window and prints the state each run leaves.\n\n"
        "Input, in any mix: a line of 81 characters, 1-9 a given and '.', '0' or '-' an empty "
        "cell; a grid of 9 lines of 9 cells, with or without spaces, '|' between boxes and "
        "separator lines of '-' and '|' or '+' (qqwing's readable and compact forms), '_' "
        "empty too; such a grid's rows as fields between tabs, commas or semicolons, as a "
        "spreadsheet saves them (an empty field an empty cell); qqwing's --csv form; '#' comment "
        "lines; blank lines between puzzles.\n"
        "Output: a line a puzzle: the 81 cell texts ('.' empty), a space, the 81 done flags "
        "(0/1), a space, the 729 candidates (0/1, candidate row by candidate row).\n"
        "Standard error: what is not a puzzle, contradicting givens (\"line 1: r1c1 and r1c2 "
        "both hold 7 in row 1 and box 1\"; \"FILE:1: ...\" when FILEs are named), error "
        "reports, each by the line where its puzzle starts, and a summary.\n"
        "Exit status: 0 all well, 1 text that is no puzzle, contradicting givens, a puzzle with "
        "no solution or inputs left disabled, 2 a wrong command line, 3 input or output failed, 4 "
        "a worker of --jobs died "
        "(the puzzles it left are named). See vakkenwerk-batch(6).\n\n"
        "Example: qqwing --generate 3 | vakkenwerk-batch --grid --explain"));
    cli::addStandardOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A file of puzzles; - or none: standard input."),
                                 QStringLiteral("[FILE...]"));
    const QCommandLineOption pasteOption(
        QStringLiteral("paste"),
        QStringLiteral("Take any other printable character but a space (an emoji, a letter) as "
                       "a cell text put in by pasting."));
    parser.addOption(pasteOption);
    const QCommandLineOption shownOption(
        QStringLiteral("shown"),
        QStringLiteral("Make the window of Qt's widgets and show it (on the offscreen platform "
                       "unless QT_QPA_PLATFORM names another), letting each run repaint it, as "
                       "the program does; slower, with the same output."));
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
                       "(solved, N open, or no solution: a digit twice in a row, column or box, "
                       "an open cell with no candidate left, or a digit with no place left in a "
                       "row, column or box), "
                       "for a person to read; the output reads back as input."));
    parser.addOption(gridOption);
    const QCommandLineOption verdictOption(
        QStringLiteral("verdict"),
        QStringLiteral("Print one line a puzzle in place of its state: its line, the cells the run "
                       "filled and the verdict, as --grid words it (\"line 3: 23 filled, 12 "
                       "open\", \"FILE:1: 50 filled, solved\")."));
    parser.addOption(verdictOption);
    const QCommandLineOption progressOption(
        QStringLiteral("progress"),
        QStringLiteral("Say how far the run is on standard error, also where it is not a "
                       "terminal (then a line now and then): the puzzles done, their rate, the "
                       "time so far and, for input from files, the time left, and the verdicts "
                       "so far. On a terminal this is the default, one line redrawn in place."));
    parser.addOption(progressOption);
    const QCommandLineOption noProgressOption(QStringLiteral("no-progress"),
                                              QStringLiteral("Say nothing of the progress."));
    parser.addOption(noProgressOption);
    const QCommandLineOption jobsOption(
        QStringLiteral("jobs"),
        QStringLiteral("Run the puzzles in N worker processes (1 to %1, default 1), handed out "
                       "as they are read; the output is the same, in input order.")
            .arg(maxJobs),
        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOption(jobsOption);
    const QCommandLineOption fromOption(
        QStringLiteral("from"),
        QStringLiteral("Pass over the puzzles that start before LINE (of FILE, where files are "
                       "named: FILE:LINE; a bare LINE is of the first input), so that a run "
                       "stopped where its summary says it was written up to goes on there "
                       "with >>."),
        QStringLiteral("LINE"));
    parser.addOption(fromOption);
    // Marks a process as a worker of --jobs: main() then calls runAsWorker(), which reads item
    // records and answers with outcome records instead of taking puzzles and printing text.
    QCommandLineOption workerOption(QStringLiteral("worker"));
    workerOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(workerOption);

    startedAs() = cli::programName(arguments.value(0), "vakkenwerk-batch");
    const QString program = programName();
    if (const auto status = cli::parse(parser, arguments, program, closed))
        return *status;
    bool number = false;
    // toInt() clears number for text that is no integer and for one too large, so '4x' and
    // '99999999999' are refused along with 0. The default is '1', so the check also passes when
    // the option is not given.
    const int jobs = parser.value(jobsOption).toInt(&number);
    if (!number || jobs < 1 || jobs > maxJobs) {
        cli::complain(program, QStringLiteral("--jobs takes a number from 1 to %1, not '%2'")
                                   .arg(maxJobs)
                                   .arg(shownInMessage(parser.value(jobsOption))));
        return cli::badUsage;
    }
    if (parser.isSet(gridOption) && parser.isSet(verdictOption)) {
        cli::complain(program, QStringLiteral("--grid and --verdict are two forms of output; "
                                              "give one"));
        return cli::badUsage;
    }
    if (parser.isSet(progressOption) && parser.isSet(noProgressOption)) {
        cli::complain(program, QStringLiteral("--progress and --no-progress ask for opposite "
                                              "things; give one"));
        return cli::badUsage;
    }
    Options options;
    options.files = parser.positionalArguments();
    if (parser.isSet(fromOption)) {
        // LINE or FILE:LINE, as the summary of a stopped run gives it.
        const QString from = parser.value(fromOption);
        const qsizetype colon = from.lastIndexOf(u':');
        const QString file = colon < 0 ? QString() : from.left(colon);
        bool isLine = false;
        options.fromLine = from.mid(colon + 1).toLongLong(&isLine);
        if (!isLine || options.fromLine < 1 || (colon >= 0 && file.isEmpty())) {
            cli::complain(program,
                          QStringLiteral("--from takes a line number or FILE:LINE, not '%1'")
                              .arg(shownInMessage(from)));
            return cli::badUsage;
        }
        if (!file.isEmpty()) {
            // -1 stands for not found and also keeps the loop going, so a file named twice is
            // matched at its first place. Standard input may be given as '-' or by the name that
            // position() prints for it.
            options.fromInput = -1;
            for (qsizetype i = 0; i < options.files.size() && options.fromInput < 0; ++i)
                if (options.files[i] == file ||
                    (options.files[i] == u"-" && file == u"(standard input)"))
                    options.fromInput = i;
            if (options.fromInput < 0) {
                cli::complain(program,
                              QStringLiteral("--from names '%1', which is not one of the FILEs")
                                  .arg(shownInMessage(file)));
                return cli::badUsage;
            }
        }
    }
    const bool readsInput = options.files.isEmpty() || options.files.contains(QStringLiteral("-"));
    if (closed.input && readsInput)
        return cli::closedStreamFailure(program, "cannot read standard input", "standard input");
    if (closed.output)
        return cli::closedStreamFailure(program, "cannot write standard output", "standard output");
    options.paste = parser.isSet(pasteOption);
    options.shown = parser.isSet(shownOption);
    options.explain = parser.isSet(explainOption);
    options.grid = parser.isSet(gridOption);
    options.verdict = parser.isSet(verdictOption);
    options.progress = parser.isSet(progressOption)     ? Options::Progress::On
                       : parser.isSet(noProgressOption) ? Options::Progress::Off
                                                        : Options::Progress::Auto;
    options.jobs = jobs;
    options.worker = parser.isSet(workerOption);
    return options;
}

// Input

namespace {

// The inputs in the order they are read: the FILEs, or standard input ("-").
QStringList inputsOf(const Options &options)
{
    return options.files.isEmpty() ? QStringList{QStringLiteral("-")} : options.files;
}

} // namespace

// Collects the sizes that fractionRead() divides by. One input that is not a regular file, or
// cannot be looked up, empties the list, and then no share is given at all, since the total would
// lack a part of unknown length.
Input::Input(const Options &options, const Streams &streams)
    : m_options(options), m_streams(streams)
{
    const QStringList files = inputsOf(m_options);
    const auto *in = dynamic_cast<const FileDescriptorDevice *>(m_streams.in);
    for (const QString &file : files) {
        struct stat status;
        const bool known = file == u"-" ? in && ::fstat(in->descriptor(), &status) == 0
                                        : ::stat(QFile::encodeName(file).constData(), &status) == 0;
        if (!known || !S_ISREG(status.st_mode)) {
            m_sizes.clear();
            return;
        }
        // Standard input may be handed over partly read, as by an earlier command of a shell
        // script; the bytes before this point are no part of the work. lseek() gives -1 on
        // failure, which counts as 0 here.
        if (file == u"-")
            m_startOffset = std::max<qint64>(0, ::lseek(in->descriptor(), 0, SEEK_CUR));
        m_sizes.push_back(status.st_size);
    }
}

// Example: two files of 1000 and 3000 bytes, the second read up to 500 with 100 of those still in
// the line reader's buffer, give (1000 + 500 - 100) / 4000 = 0.35.
std::optional<double> Input::fractionRead() const
{
    qint64 total = -m_startOffset;
    for (const qint64 size : m_sizes)
        total += size;
    if (m_sizes.empty() || total <= 0)
        return std::nullopt;
    if (m_ended)
        return 1.0;
    // The inputs before the one being read, and how far that one is read.
    qint64 read = -m_startOffset;
    // m_nextFile is already one past the input being read, so i + 1 leaves that one out; its own
    // share is added below from the file offset.
    for (qsizetype i = 0; i + 1 < m_nextFile && i < qsizetype(m_sizes.size()); ++i)
        read += m_sizes[i];
    if (const int fd = descriptor(); fd >= 0)
        read += std::max<qint64>(0, ::lseek(fd, 0, SEEK_CUR) - qint64(m_lines->buffered()));
    return std::clamp(double(read) / double(total), 0.0, 1.0);
}

Input::~Input() = default;

// The form --from takes back: a bare line number without FILEs, else FILE:LINE. The name is put in
// as it was given, since readCommandLine() compares it with the FILEs letter by letter.
QString Input::position(qsizetype input, qint64 line) const
{
    if (m_options.files.isEmpty())
        return QString::number(line);
    const QString &file = m_options.files.at(input);
    return (file == u"-" ? QStringLiteral("(standard input)") : file) + u':' +
           QString::number(line);
}

QString Input::start() const
{
    return position(m_options.fromInput, std::max<qint64>(m_options.fromLine, 1));
}

int Input::descriptor() const
{
    const auto *file = dynamic_cast<const FileDescriptorDevice *>(m_device);
    return m_lines && file ? file->descriptor() : -1;
}

// Moves to the next input that can be opened. One that cannot is reported and passed by, so the
// others are still read; m_failure remembers it and lets run() set inputFailed. False means none
// is left.
bool Input::openNext()
{
    const QStringList files = inputsOf(m_options);
    while (m_nextFile < files.size()) {
        m_input = m_nextFile;
        const QString file = files.at(m_nextFile++);
        if (m_input < m_options.fromInput)
            continue; // passed over whole (--from), not even opened
        m_file.reset();
        if (file == u"-") {
            m_name = QStringLiteral("(standard input)");
            m_device = m_streams.in;
        } else {
            m_name = shownInMessage(file);
            // Opened without waiting, so that a FIFO that has no writer yet
            // holds back nothing already done: it is read once it is readable
            // (the line reader asks first), like a pipe on standard input.
            const int fd =
                ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            struct stat status;
            // The order counts: fstat() needs a good descriptor, the later tests need its status,
            // and errno is taken before close() can change it. Opening a directory for reading
            // succeeds, so it is turned down by its type. Anything but a FIFO gets O_NONBLOCK
            // taken off again.
            const int error = fd < 0                                                      ? errno
                              : ::fstat(fd, &status) != 0                                 ? errno
                              : S_ISDIR(status.st_mode)                                   ? EISDIR
                              : !S_ISFIFO(status.st_mode) && ::fcntl(fd, F_SETFL, 0) != 0 ? errno
                                                                                          : 0;
            if (error != 0) {
                if (fd >= 0)
                    ::close(fd);
                m_failure = QStringLiteral("cannot read '%1': %2")
                                .arg(m_name, QString::fromLocal8Bit(std::strerror(error)));
                complain(m_streams.err, m_failure);
                continue;
            }
            m_file = std::make_unique<FileDescriptorDevice>(fd, QIODevice::ReadOnly, true);
            m_device = m_file.get();
        }
        // Made afresh for each input, so an unfinished grid at the end of one file does not run on
        // into the next. The line reader is built on the source, which is why next() lets go of
        // the reader first.
        m_source = std::make_unique<DeviceSource>(m_device);
        m_lines = std::make_unique<LineReader>(*m_source);
        m_reader = std::make_unique<PuzzleReader>(m_options.paste);
        return true;
    }
    return false;
}

// Goes round a loop: hand out what is ready, else open an input, else read one line and feed it to
// the puzzle reader, which may give no item or several. After NotYet the caller makes the same
// call again later.
Input::State Input::next(Item *item, bool wait)
{
    for (;;) {
        if (m_nextReady < m_ready.size()) {
            item->item = std::move(m_ready[m_nextReady++]);
            if (m_input == m_options.fromInput && item->item.line < m_options.fromLine)
                continue; // before --from
            item->where = m_options.files.isEmpty()
                              ? QStringLiteral("line %1").arg(item->item.line)
                              : QStringLiteral("%1:%2").arg(m_name).arg(item->item.line);
            item->after = position(m_input, item->item.line + 1);
            return State::Item;
        }
        if (m_ended)
            return State::End;
        if (!m_lines) {
            m_ended = !openNext();
            continue;
        }
        std::string line;
        const LineReader::Result result = m_lines->next(&line, wait);
        switch (result) {
        case LineReader::Result::NotYet:
            return State::NotYet;
        // A failed read is reported and then treated as the end of the input, so what the puzzle
        // reader has gathered so far is not lost.
        case LineReader::Result::Failed:
            m_failure = QStringLiteral("cannot read %1: %2")
                            .arg(m_device == m_streams.in ? QStringLiteral("standard input")
                                                          : QStringLiteral("'%1'").arg(m_name),
                                 qString(m_lines->errorString()));
            complain(m_streams.err, m_failure);
            Q_FALLTHROUGH();
        case LineReader::Result::End:
            // finish() may still give items. They are handed out before the next input is opened,
            // while m_input and m_name still belong to them.
            m_ready = m_reader->finish();
            m_nextReady = 0;
            m_lines.reset();
            m_source.reset();
            break;
        default:
            m_ready = LineReader::feed(*m_reader, result, line);
            m_nextReady = 0;
        }
    }
}

// The run of one item

Runner::Runner(const Options &options) : m_options(options)
{
    // The window is made of the headless platform's plain objects, unless
    // --shown asks for Qt's widgets (and the QApplication that the program's
    // main() then makes): the same window, the same state, without the
    // widgets' cost. Its error reports are kept as the run's.
    if (m_options.shown) {
        m_previousReporter = qtApplication().setReporter(
            [this](const QString &, const QString &text) { m_report = text; });
    } else {
        m_headless = std::make_unique<headless::Application>();
        m_headless->SetTitle(u"vakkenwerk");
        m_headless->SetReporter([this](StringView text, StringView) { m_report = qString(text); });
    }
    m_window = std::make_unique<Thoofdblad>();
    if (m_options.explain)
        m_explainer = std::make_unique<RunExplainer>(*m_window);
    if (m_options.shown)
        m_window->Show();
}

Runner::~Runner()
{
    // The explainer was built on the window, so it goes first. The reporter is put back last, as
    // the one set by the constructor holds a pointer to this Runner and must not outlive it.
    m_explainer.reset();
    m_window.reset();
    if (m_options.shown)
        qtApplication().setReporter(m_previousReporter);
}

// Enters the puzzle in the one window the Runner keeps, presses its start button and reads the
// result back from the window. Items follow one another in that window, so what belongs to a
// single run, m_report and the explanation, is begun anew here.
Outcome Runner::run(const Item &item)
{
    Outcome outcome;
    // Text that is no puzzle sets bad and a message and leaves ran false, so it stays out of the
    // run times, and the window is not touched.
    if (!item.item.cells) {
        outcome.bad = true;
        outcome.err = notAPuzzle(item);
        return outcome;
    }
    const std::vector<String> &cells = *item.item.cells;
    const std::vector<String> contradictions = board::contradictions(cells);
    outcome.contradictory = !contradictions.empty();
    outcome.err = contradictionLines(item, contradictions);

    board::enterPuzzle(*m_window, cells);
    // Counted after the givens are in and before the run, so that the verdict can tell the run's
    // cells from the givens: with 30 givens and 81 cells filled at the end, the run filled 51.
    const int filledBefore = 81 - board::openCells(*m_window);
    m_report.clear();
    if (m_explainer)
        m_explainer->begin();
    // The time covers the click alone, not the entering, judging or printing. The state is read as
    // soon as Click() returns, so the run must be over by then.
    QElapsedTimer timer;
    timer.start();
    m_window->startknop->Click();
    outcome.nanoseconds = timer.nsecsElapsed();
    outcome.ran = true;

    const board::Verdict judged = board::verdict(*m_window, filledBefore, !m_report.isEmpty());
    outcome.filled = judged.open == 0;
    outcome.noSolution = judged.noSolution();
    const QString judgedLine = verdictLine(item, judged);
    // The explanation and the verdict are comments to a reader of puzzles, so
    // that what is printed reads back as input; the verdict ends the
    // explanation, once.
    QString text;
    if (m_explainer) {
        for (const QString &line : m_explainer->lines())
            text += QStringLiteral("# ") + line + u'\n';
    }
    // One of three forms is printed. Those of --verdict and --grid hold the verdict already; the
    // plain state does not, so it gets one as a comment, but just with --explain, which keeps the
    // plain output to one line a puzzle.
    if (m_options.verdict) {
        text += judgedLine + u'\n';
    } else if (m_options.grid) {
        text += qString(board::gridText(board::cellTexts(*m_window))) + QStringLiteral("# ") +
                judgedLine + QStringLiteral("\n\n");
    } else {
        if (m_explainer)
            text += QStringLiteral("# ") + judgedLine + u'\n';
        text += board::stateText(*m_window) + u'\n';
    }
    outcome.out = text.toUtf8();
    if (!m_report.isEmpty())
        outcome.err += reportLine(item, m_report);
    outcome.locked = !board::inputsEnabled(*m_window);
    if (outcome.locked)
        outcome.err += lockedLine(item);
    return outcome;
}

// Wording

QByteArray notAPuzzle(const Item &item)
{
    return (item.where + QStringLiteral(": not a puzzle: ") + qString(item.item.reason) + u'\n')
        .toUtf8();
}

QByteArray contradictionLines(const Item &item, const std::vector<String> &contradictions)
{
    QByteArray lines;
    for (const String &contradiction : contradictions)
        lines += (item.where + QStringLiteral(": ") + qString(contradiction) + u'\n').toUtf8();
    return lines;
}

QByteArray reportLine(const Item &item, const QString &report)
{
    return (item.where + QStringLiteral(": report: ") + report + u'\n').toUtf8();
}

QByteArray lockedLine(const Item &item)
{
    return (item.where + QStringLiteral(": inputs left disabled after the run\n")).toUtf8();
}

QByteArray notRunLine(const QString &where, const QString &why)
{
    return (where + QStringLiteral(": not run: ") + why + u'\n').toUtf8();
}

QString verdictLine(const Item &item, const board::Verdict &judged)
{
    return item.where + QStringLiteral(": ") + qString(judged.text());
}

// Output

namespace {

// Writes as much of `bytes` as `device` takes; returns how much that was.
qint64 writeWhatGoes(QIODevice *device, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 put = device->write(bytes.constData() + written, bytes.size() - written);
        // write() may take a part, and the loop then offers the rest. Zero counts as failure like
        // -1, or a device that takes nothing would hold the loop for ever.
        if (put <= 0)
            break;
        written += put;
    }
    return written;
}

} // namespace

bool writeAll(QIODevice *device, const QByteArray &bytes)
{
    return writeWhatGoes(device, bytes) == bytes.size();
}

// Counts an outcome whose output has gone out whole, as Output::flush() finds it. The puzzles read
// and run are counted elsewhere, at the time they are read and run, so after a failed write ran
// can be larger than written.
void Tally::add(const Outcome &outcome)
{
    // Runs are gathered by whole microseconds, 1234567 ns under 1234, so memory grows with the
    // number of different times and not with the number of puzzles. summarise() reads the median
    // from this and needs the keys in rising order.
    if (outcome.ran)
        ++runMicroseconds[outcome.nanoseconds / 1000];
    written += outcome.ran;
    if (!outcome.after.isEmpty())
        writtenUpTo = outcome.after;
    badLines += outcome.bad;
    contradictory += outcome.contradictory;
    noSolution += outcome.noSolution;
    lockedRuns += outcome.locked;
    filledCompletely += outcome.filled;
    notRun += outcome.notRun;
}

// Reports go out at once, while the output is held and written in blocks. An outcome is counted
// when its output has gone, so a copy is kept till then, without its texts, next to the size of
// its output in m_sizes.
bool Output::put(const Outcome &outcome, QIODevice *err, Tally *tally)
{
    if (failed())
        return false;
    if (!outcome.err.isEmpty())
        writeAll(err, outcome.err);
    if (m_progress)
        m_progress->count(outcome);
    m_held += outcome.out;
    Outcome counted = outcome;
    counted.out.clear();
    counted.err.clear();
    m_counted.push_back(std::move(counted));
    m_sizes.push_back(outcome.out.size());
    // Written in pieces of 64 KiB, or of a thousand items for those with
    // little or no output (text that is no puzzle), so that what is held
    // stays bounded.
    return (m_held.size() < 64 * 1024 && m_counted.size() < 1024) || flush(tally);
}

bool Output::flush(Tally *tally)
{
    if (failed())
        return false;
    // Example: outputs of 100, 0 and 50 bytes are held and 120 bytes go out. The first two are
    // counted and the third is not, so writtenUpTo stays at the second and --from takes up the
    // third again.
    const qint64 written = writeWhatGoes(m_device, m_held);
    // What is counted is what was written whole.
    qint64 counted = 0;
    for (size_t i = 0; i < m_counted.size() && counted + m_sizes[i] <= written; ++i) {
        counted += m_sizes[i];
        tally->add(m_counted[i]);
    }
    if (written < m_held.size())
        m_error = QStringLiteral("cannot write standard output: %1").arg(m_device->errorString());
    m_held.clear();
    m_counted.clear();
    m_sizes.clear();
    return !failed();
}

// What a worker and the pool say to each other

namespace {

// The bits of a record's first number, shared by encodeOutcome() and OutcomeParser::next(). Their
// sum is 127, the upper limit that next() tests, so a new flag needs that limit raised.
enum Flags
{
    Ran = 1,
    Bad = 2,
    Contradictory = 4,
    Locked = 8,
    Filled = 16,
    NotRun = 32,
    NoSolution = 64
};

} // namespace

QByteArray encodeItem(const Item &item)
{
    QByteArray line =
        item.where.toUtf8().toPercentEncoding() + '\t' + QByteArray::number(item.item.line) + '\t';
    if (!item.item.cells)
        return line + 'R' + qString(item.item.reason).toUtf8().toPercentEncoding() + '\n';
    // P marks a puzzle, R the reason for text that is none. The cells are joined by tabs before
    // the encoding, so those tabs go out as %09 and stay apart from the ones between fields.
    return line + 'P' + qStringList(*item.item.cells).join(u'\t').toUtf8().toPercentEncoding() +
           '\n';
}

std::optional<Item> decodeItem(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 3 || fields[2].isEmpty())
        return std::nullopt;
    Item item;
    item.where = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0]));
    item.item.line = fields[1].toInt();
    const QString payload = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2].mid(1)));
    // split() keeps empty parts, so an empty cell keeps its place: '5', tab, tab, '3' gives three
    // cells with the middle one empty.
    if (fields[2].startsWith('P'))
        item.item.cells = fromQStringList(payload.split(u'\t'));
    else
        item.item.reason = payload.toStdU16String();
    return item;
}

// The header gives byte sizes because both texts can hold newlines of their own. A run that filled
// the grid in 1200000 ns, with 894 bytes of output and no reports, starts '17 1200000 894 0', 17
// being Ran + Filled.
QByteArray encodeOutcome(const Outcome &outcome)
{
    const int flags = (outcome.ran ? Ran : 0) | (outcome.bad ? Bad : 0) |
                      (outcome.contradictory ? Contradictory : 0) | (outcome.locked ? Locked : 0) |
                      (outcome.noSolution ? NoSolution : 0) | (outcome.filled ? Filled : 0) |
                      (outcome.notRun ? NotRun : 0);
    return QByteArray::number(flags) + ' ' + QByteArray::number(outcome.nanoseconds) + ' ' +
           QByteArray::number(outcome.out.size()) + ' ' + QByteArray::number(outcome.err.size()) +
           '\n' + outcome.out + outcome.err;
}

// Takes one record from the front of the bytes received so far. On NotYet nothing is consumed or
// remembered, so the header is read again on the next call, when more may have come.
OutcomeParser::Parsed OutcomeParser::next(Outcome *record, QString *why)
{
    // A record's first line is four numbers: its flags, the run's time and
    // the sizes of its output and its reports, which follow.
    constexpr qsizetype longestHeader = 4 * 20 + 3;
    constexpr qint64 largestPart = 16 * 1024 * 1024; // far more than any puzzle's output
    const qsizetype end = m_bytes.indexOf('\n', m_start);
    // The limit of 83 bytes holds four numbers of 20 characters and three spaces. With no newline
    // in more than that, no header can follow, so fields stays empty and the record is found
    // malformed instead of waited for.
    if (end < 0 && m_bytes.size() - m_start <= longestHeader)
        return Parsed::NotYet;
    const QList<QByteArray> fields =
        end < 0 ? QList<QByteArray>() : m_bytes.mid(m_start, end - m_start).split(' ');
    qint64 numbers[4] = {};
    for (qsizetype i = 0; i < fields.size() && i < 4; ++i) {
        bool number = false;
        numbers[i] = fields[i].toLongLong(&number);
        // The size limit matters because a garbled size would otherwise have the reader wait for
        // bytes that do not come. A bad field is marked in numbers[0], and later turns of the loop
        // leave that mark alone, so the one test below finds it.
        if (!number || numbers[i] < 0 || (i >= 2 && numbers[i] > largestPart))
            numbers[0] = -1;
    }
    if (fields.size() != 4 || numbers[0] < 0 || numbers[0] > 127) {
        *why = QStringLiteral("a record whose first line is not its four numbers");
        return Parsed::Malformed;
    }
    const qsizetype outSize = numbers[2], errSize = numbers[3];
    if (m_bytes.size() - (end + 1) < outSize + errSize)
        return Parsed::NotYet;
    Outcome outcome;
    const int flags = int(numbers[0]);
    outcome.ran = flags & Ran;
    outcome.bad = flags & Bad;
    outcome.contradictory = flags & Contradictory;
    outcome.noSolution = flags & NoSolution;
    outcome.locked = flags & Locked;
    outcome.filled = flags & Filled;
    outcome.notRun = flags & NotRun;
    outcome.nanoseconds = numbers[1];
    outcome.out = m_bytes.mid(end + 1, outSize);
    outcome.err = m_bytes.mid(end + 1 + outSize, errSize);
    m_start = end + 1 + outSize + errSize;
    // A fully used buffer is emptied at once. Otherwise the used front is cut off only past 64
    // KiB, so that a buffer of many small records is not shifted for each of them.
    if (m_start == m_bytes.size()) {
        m_bytes.clear();
        m_start = 0;
    } else if (m_start > 64 * 1024) {
        m_bytes.remove(0, m_start);
        m_start = 0;
    }
    *record = std::move(outcome);
    return Parsed::Record;
}

// Stopping

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
int signalPipe[2] = {-1, -1};
constexpr int stopSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[std::size(stopSignalNumbers)];

extern "C" void catchStopSignal(int number)
{
    // The handler can strike between a failing call and the reading of its errno, so it puts the
    // value back. It keeps to write(), which is allowed in a signal handler.
    const int saved = errno;
    caughtSignal = number;
    [[maybe_unused]] const ssize_t put = ::write(signalPipe[1], "", 1);
    errno = saved;
}

QString signalName(int number)
{
    switch (number) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    }
    return QStringLiteral("signal %1").arg(number);
}

} // namespace

StopSignals::StopSignals()
{
    // The pipe is made once for the process and used again by later objects. Both ends are
    // nonblocking: the handler must not hang on a full pipe, and the draining below has to end
    // when the pipe is empty. A byte left from an earlier signal would make poll() return at once,
    // over and over.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        signalPipe[0] = signalPipe[1] = -1;
    char drained[64];
    while (signalPipe[0] >= 0 && ::read(signalPipe[0], drained, sizeof drained) > 0) {
    }
    caughtSignal = 0;
    struct sigaction action = {};
    action.sa_handler = catchStopSignal;
    // Reads and writes cut short by a signal go on by themselves instead of failing with EINTR.
    // poll() is not restarted this way, so waitForInput() tests for EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(stopSignalNumbers); ++i)
        ::sigaction(stopSignalNumbers[i], &action, &previousActions[i]);
}

StopSignals::~StopSignals()
{
    for (size_t i = 0; i < std::size(stopSignalNumbers); ++i)
        ::sigaction(stopSignalNumbers[i], &previousActions[i], nullptr);
}

int StopSignals::caught()
{
    return caughtSignal;
}

int StopSignals::descriptor()
{
    return signalPipe[0];
}

// True when fd is worth a read, false when a stop signal came. A negative fd gives nothing to wait
// for, so the call returns at once.
bool StopSignals::waitForInput(int fd)
{
    while (fd >= 0 && !caught()) {
        // The pipe is watched too because a signal may come after the test of caught() and before
        // poll(); its byte then ends the wait, where there would be no EINTR to do so.
        pollfd ready[2] = {{fd, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0 ? errno != EINTR : ready[0].revents != 0)
            break; // readable, at its end or failed: the read tells
    }
    return !caught();
}

// Running

Tally run(const Options &options, const Streams &given)
{
    const StopSignals stopSignals;
    Tally tally;
    // Everything said on the error stream passes the progress line.
    ProgressStream progress(given.err, ProgressStream::modeFor(options, given), options);
    Streams streams = given;
    streams.err = &progress;
    Input input(options, streams);
    tally.writtenUpTo = input.start();
    progress.setFractionRead([&input]() { return input.fractionRead(); });
    Output output(streams.out);
    output.setProgress(&progress);
    const bool readsInput = options.files.isEmpty() || options.files.contains(QStringLiteral("-"));
    if (streams.terminal && readsInput)
        complain(streams.err, QStringLiteral("reading puzzles from standard input, the terminal; "
                                             "Ctrl-D ends the input"));
    if (options.jobs > 1) {
        runInWorkers(options, streams, input, output, &tally);
    } else {
        Runner runner(options);
        // What is done is written before waiting for more input (a FIFO that
        // has no writer yet gives nothing for now, see Input::openNext).
        for (Item item; !StopSignals::caught();) {
            const Input::State state = input.next(&item, false);
            if (state == Input::State::NotYet) {
                // Either false ends the run: the output failed or a stop signal came. Otherwise
                // there is something to read, and next() is asked again.
                if (!output.flush(&tally) || !StopSignals::waitForInput(input.descriptor()))
                    break;
                continue;
            }
            if (state == Input::State::End)
                break;
            tally.read += bool(item.item.cells);
            Outcome outcome = runner.run(item);
            tally.ran += outcome.ran;
            outcome.after = item.after;
            if (!output.put(outcome, streams.err, &tally))
                break;
        }
    }
    tally.stopSignal = StopSignals::caught();
    // After a stop signal too, what was finished is still written; the counts and writtenUpTo are
    // final only after this.
    output.flush(&tally);
    progress.finish();
    if (output.failed())
        tally.ioError = output.error();
    else if (!input.failure().isEmpty())
        tally.inputFailed = true;
    return tally;
}

int runAsWorker(const Options &options, const Streams &streams)
{
    Runner runner(options);
    DeviceSource input(streams.in);
    LineReader lines(input, 1024 * 1024);
    QByteArray held;
    for (std::string line;;) {
        // Asked first without waiting. When no item is there yet, the finished outcomes are sent
        // before the wait; otherwise the pool could wait for them while this worker waits for the
        // pool.
        LineReader::Result result = lines.next(&line, false);
        if (result == LineReader::Result::NotYet) {
            if (!writeAll(streams.out, held))
                return cli::ioFailed;
            held.clear();
            result = lines.next(&line, true);
        }
        if (result != LineReader::Result::Line)
            break;
        const std::optional<Item> item = decodeItem(QByteArray::fromStdString(line));
        if (!item)
            return cli::ioFailed;
        held += encodeOutcome(runner.run(*item));
        if (held.size() >= 64 * 1024) {
            if (!writeAll(streams.out, held))
                return cli::ioFailed;
            held.clear();
        }
    }
    return writeAll(streams.out, held) ? cli::success : cli::ioFailed;
}

int summarise(Tally &tally, QIODevice *err)
{
    double medianMs = 0;
    qint64 below = 0; // runs shorter than the one looked at
    // The median is found by counting up: with 5 runs, 2 at 100 and 3 at 300 microseconds, 2 is
    // not above 5 / 2 = 2 but 2 + 3 is, so it is 0.3 ms. For an even number it is the upper of the
    // two middle runs; without runs it stays 0.
    for (const auto &[microseconds, count] : tally.runMicroseconds) {
        if (below + count > tally.written / 2) {
            medianMs = microseconds / 1e3;
            break;
        }
        below += count;
    }
    // The largest of this process and its workers, if it had any.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Covers children that have ended and been waited for, and gives the largest of them, not
    // their sum; so the peak printed below is that of a single process.
    rusage workers{};
    getrusage(RUSAGE_CHILDREN, &workers);

    if (!tally.ioError.isEmpty())
        complain(err, tally.ioError);
    // How far the output is complete, where it is not, in the form --from takes.
    const QString upTo =
        QStringLiteral("written up to %1; --from %2 goes on from there")
            .arg(tally.writtenUpTo.contains(u':') ? tally.writtenUpTo
                                                  : QStringLiteral("line ") + tally.writtenUpTo,
                 tally.writtenUpTo);
    const bool stoppedShort = tally.stopSignal != 0 || !tally.ioError.isEmpty() || tally.gaveUp;
    if (tally.stopSignal != 0)
        complain(err, QStringLiteral("stopped by %1: %2").arg(signalName(tally.stopSignal), upTo));
    else if (stoppedShort)
        complain(err, upTo);
    // A run that stopped short leaves puzzles it had read and not run (read
    // ahead, handed out): they are not run as well, so that what was read is
    // what ran and what did not.
    if (stoppedShort)
        tally.notRun = int(tally.read - tally.ran);
    QString line =
        QStringLiteral("puzzles read: %1, run: %2, written: %3, not run: %4, filled completely: "
                       "%5, contradictory: %6, no solution: %7")
            .arg(tally.read)
            .arg(tally.ran)
            .arg(tally.written)
            .arg(tally.notRun)
            .arg(tally.filledCompletely)
            .arg(tally.contradictory)
            .arg(tally.noSolution);
    line += QStringLiteral(", median solve run: %1 ms, peak memory: %2 KiB\n")
                .arg(QString::number(medianMs, 'f', 3))
                .arg(std::max(usage.ru_maxrss, workers.ru_maxrss));
    writeAll(err, line.toUtf8());

    // The first that applies wins: a signal (SIGINT, 2, gives 130), then failed input or output,
    // then a dead worker, then what was found in the puzzles themselves.
    if (tally.stopSignal != 0)
        return 128 + tally.stopSignal; // as a shell gives it for a process the signal ended
    if (!tally.ioError.isEmpty() || tally.inputFailed)
        return cli::ioFailed;
    if (!tally.workerError.isEmpty())
        return workerDied;
    // Cells merely left open do not count here: a run that fills no grid but meets none of these
    // four conditions still ends in success.
    return tally.badLines > 0 || tally.contradictory > 0 || tally.noSolution > 0 ||
                   tally.lockedRuns > 0
               ? someFailed
               : cli::success;
}

int main(const QStringList &arguments, const Streams &streams, const cli::ClosedStreams &closed)
{
    const auto options = readCommandLine(arguments, closed);
    if (const int *status = std::get_if<int>(&options))
        return *status;
    const Options &chosen = std::get<Options>(options);
    // A worker goes its own way before run(), so it installs no stop handlers and prints no
    // summary; its exit status and its records are what it gives back.
    if (chosen.worker)
        return runAsWorker(chosen, streams);
    Tally tally = run(chosen, streams);
    return summarise(tally, streams.err);
}

} // namespace batch
