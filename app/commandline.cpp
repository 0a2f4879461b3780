#include "app/commandline.h"
#include "platform/qt/peers.h"

#include "board/boardio.h"
#include "board/linereader.h"
#include "board/puzzlereader.h"
#include "platform/qt/characters.h"
#include "startup/devicesource.h"
#include "window/puzzle.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace commandline {

namespace {

// Qt's own options, which the QApplication takes out of argv. Those a user
// may want are shown by --help; the rest are accepted without a word.
struct QtOption
{
    const char *name;
    const char *valueName;   // nullptr: a switch
    const char *description; // nullptr: not shown
};
constexpr QtOption qtOptions[] = {
    {"platform", "name",
     "Qt's platform to open the window with, such as xcb (X11) or wayland, as QT_QPA_PLATFORM."},
    {"display", "display", "The X display to open the window on, as DISPLAY."},
    {"platformpluginpath", "path", nullptr},
    {"platformtheme", "theme", nullptr},
    {"plugin", "plugin", nullptr},
    {"qwindowgeometry", "geometry", nullptr},
    {"geometry", "geometry", nullptr},
    {"qwindowicon", "icon", nullptr},
    {"icon", "icon", nullptr},
    {"qwindowtitle", "title", nullptr},
    {"title", "title", nullptr},
    {"name", "name", nullptr},
    {"visual", "visual", nullptr},
    {"session", "session", nullptr},
    {"style", "style", nullptr},
    {"stylesheet", "file", nullptr},
    {"qmljsdebugger", "port", nullptr},
    {"reverse", nullptr, nullptr},
    {"widgetcount", nullptr, nullptr},
    {"nograb", nullptr, nullptr},
    {"dograb", nullptr, nullptr},
    {"sync", nullptr, nullptr},
    {"testability", nullptr, nullptr},
};

void addQtOptions(QCommandLineParser &parser)
{
    for (const QtOption &qt : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.valueName)
            option.setValueName(QString::fromLatin1(qt.valueName));
        if (qt.description)
            option.setDescription(QString::fromLatin1(qt.description));
        else
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The argv Qt reads, for the Qt options the parser found: each one as
// "-NAME" and its value, however it was written ("--platform=offscreen" too).
std::vector<QByteArray> qtArgumentsOf(const QCommandLineParser &parser, const char *program)
{
    std::vector<QByteArray> arguments{QByteArray(program ? program : "vakkenwerk")};
    for (const QtOption &qt : qtOptions) {
        const QString name = QString::fromLatin1(qt.name);
        if (!parser.isSet(name))
            continue;
        const QByteArray option = QByteArray("-") + qt.name;
        if (!qt.valueName) {
            arguments.push_back(option);
            continue;
        }
        for (const QString &value : parser.values(name)) {
            arguments.push_back(option);
            arguments.push_back(value.toLocal8Bit());
        }
    }
    return arguments;
}

// The program's messages are sentences (cli::Style::Sentences).
constexpr cli::Style style = cli::Style::Sentences;

int refuse(const QString &program, const QString &text)
{
    cli::complain(program, text + cli::ending(style));
    return cli::badUsage;
}

// Whether an argument is a puzzle line although it begins with '-' (an empty
// cell, "-" standing for one as "." does): it has a puzzle's 81 characters.
// Such an argument is the PUZZLE, not an option.
bool puzzleLikeOption(const QString &argument)
{
    return argument.size() > 1 && argument.startsWith(u'-') &&
           characterCount(stringView(argument)) == 81;
}

// The arguments with every puzzle line that begins with '-' moved after "--",
// where the parser takes it as the PUZZLE.
QStringList withPuzzlesAsArguments(const QStringList &words)
{
    QStringList options;
    QStringList puzzles;
    qsizetype i = 0;
    for (; i < words.size() && words[i] != u"--"; ++i)
        (i > 0 && puzzleLikeOption(words[i]) ? puzzles : options) << words[i];
    if (puzzles.isEmpty())
        return words;
    return options + QStringList{QStringLiteral("--")} + puzzles + words.mid(i + 1);
}

// Why `path` names no file that can be looked at: 0 where it names one, else
// the system's error number.
int fileError(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? 0 : errno;
}

// Whether an argument that names no file was meant as a puzzle line rather
// than a file's name: it has a puzzle's 81 characters, or holds nothing but
// the characters of one.
bool meantAsLine(const QString &argument)
{
    if (characterCount(stringView(argument)) == 81)
        return true;
    return std::all_of(argument.cbegin(), argument.cend(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'; });
}

// "no puzzle", "1 puzzle", "3 puzzles".
QString puzzles(int count)
{
    return count == 0   ? QStringLiteral("no puzzle")
           : count == 1 ? QStringLiteral("1 puzzle")
                        : QStringLiteral("%1 puzzles").arg(count);
}

// Puzzle `number` (1 the first) of what a file or standard input holds, in
// any form that PuzzleReader reads, read with the line reader the batch
// companion uses (one limit, one set of messages). Text before it that is no
// puzzle is named in *notes, as the batch companion names it, and passed over.
// Waits for no more than that puzzle: what follows it is read only where it
// has already come (a file, or a pipe that holds it), up to the next puzzle,
// which, if there is one, is mentioned in *notes. Before that puzzle, a line
// longer than any puzzle (/dev/zero), or mostLinesWithout lines read since
// the last puzzle (or the start) without one, end the reading.
constexpr int mostLinesWithout = 1000;
constexpr int mostLookedAhead = 1000; // lines read after the puzzle taken
std::optional<QStringList> nthPuzzle(QIODevice &device, const QString &source, int number,
                                     QString *error, QStringList *notes)
{
    PuzzleReader reader;
    DeviceSource input(&device);
    LineReader lines(input);
    std::optional<PuzzleReader::Item> taken;
    int found = 0;                                  // puzzles read, the one taken among them
    std::optional<PuzzleReader::Item> firstRefused; // of all before the one taken
    std::optional<PuzzleReader::Item> stopper;      // the line too long that ends the reading
    std::optional<PuzzleReader::Item> refusedSince; // the first since the last puzzle
    QStringList refused;
    int moreRefused = 0;
    int lineCount = 0;
    int linesWithout = 0; // lines read since the last puzzle, or the start
    bool gaveUp = false;  // mostLinesWithout of them, and the input not at its end
    bool more = false;
    for (int lookedAhead = 0; !more && lookedAhead < mostLookedAhead;
         lookedAhead += taken ? 1 : 0) {
        std::string line;
        const LineReader::Result result = lines.next(&line, !taken);
        if (result == LineReader::Result::NotYet)
            break;
        if (result == LineReader::Result::Failed) {
            if (taken)
                break;
            *error = QStringLiteral("cannot read %1: %2").arg(source, qString(lines.errorString()));
            return std::nullopt;
        }
        if (result != LineReader::Result::End) {
            ++lineCount;
            ++linesWithout;
        }
        const std::vector<PuzzleReader::Item> items = result == LineReader::Result::End
                                                          ? reader.finish()
                                                          : LineReader::feed(reader, result, line);
        for (const PuzzleReader::Item &item : items) {
            if (taken) {
                more = more || item.cells.has_value();
            } else if (item.cells) {
                linesWithout = 0;
                refusedSince.reset();
                if (++found == number)
                    taken = item;
            } else {
                if (!firstRefused)
                    firstRefused = item;
                if (!refusedSince)
                    refusedSince = item;
                if (result == LineReader::Result::TooLong && item.line == lineCount)
                    stopper = item;
                constexpr int shown = 5;
                if (refused.size() < shown)
                    refused << QStringLiteral("%1, line %2: not a puzzle: %3")
                                   .arg(source)
                                   .arg(item.line)
                                   .arg(qString(item.reason));
                else
                    ++moreRefused;
            }
        }
        if (result == LineReader::Result::End || (!taken && stopper))
            break;
        if (!taken && linesWithout >= mostLinesWithout) {
            gaveUp = true;
            break;
        }
    }
    if (!taken) {
        const QString holds = QStringLiteral("%1 holds %2").arg(source, puzzles(found));
        if (gaveUp) {
            *error = QStringLiteral("%1 up to line %2, where the reading stops after %3 lines "
                                    "that are not puzzles")
                         .arg(holds)
                         .arg(lineCount)
                         .arg(mostLinesWithout);
            if (refusedSince)
                *error += QStringLiteral("; line %1: %2")
                              .arg(refusedSince->line)
                              .arg(qString(refusedSince->reason));
        } else if (stopper && found > 0) {
            *error = QStringLiteral("%1 before line %2, where the reading stops: %3")
                         .arg(holds)
                         .arg(stopper->line)
                         .arg(qString(stopper->reason));
        } else if (found > 0) {
            *error = QStringLiteral("%1; there is no puzzle %2").arg(holds).arg(number);
        } else if (const auto &named = stopper ? stopper : firstRefused) {
            *error = QStringLiteral("%1 at line %2: %3")
                         .arg(holds)
                         .arg(named->line)
                         .arg(qString(named->reason));
        } else {
            *error = holds;
        }
        return std::nullopt;
    }
    *notes << refused;
    if (moreRefused > 0)
        *notes << QStringLiteral("%1 holds %2 before line %3")
                      .arg(source,
                           moreRefused == 1
                               ? QStringLiteral("1 more line or grid that is not a puzzle")
                               : QStringLiteral("%1 more lines or grids that are not puzzles")
                                     .arg(moreRefused))
                      .arg(taken->line);
    if (more) {
        *notes << (number == 1 ? QStringLiteral("%1 holds more puzzles; the window opens the "
                                                "first, from line %2 (-n N opens the Nth)")
                                     .arg(source)
                                     .arg(taken->line)
                               : QStringLiteral("%1 holds more puzzles; the window opens "
                                                "puzzle %2, from line %3")
                                     .arg(source)
                                     .arg(number)
                                     .arg(taken->line));
    }
    return qStringList(*taken->cells);
}

// Puzzle `number` of the PUZZLE argument (see readPuzzle).
std::optional<QStringList> readNthPuzzle(const QString &argument, int number, QString *error,
                                         QStringList *notes)
{
    if (argument == u"-") {
        FileDescriptorDevice in(STDIN_FILENO, QIODevice::ReadOnly);
        return nthPuzzle(in, QStringLiteral("standard input"), number, error, notes);
    }
    const int missing = fileError(argument);
    if (missing != 0 && meantAsLine(argument)) {
        String reason;
        const auto cells = board::parsePuzzle(stringView(argument), false, &reason);
        if (!cells)
            *error = QStringLiteral("the argument names no file and is no puzzle: %1")
                         .arg(qString(reason));
        else if (number != 1)
            *error = QStringLiteral("the argument is one puzzle line; there is no puzzle %1")
                         .arg(number);
        return number == 1 && cells ? std::optional(qStringList(*cells)) : std::nullopt;
    }
    const QString source = QStringLiteral("'%1'").arg(shownInMessage(argument));
    const bool folder = missing == 0 && QFileInfo(argument).isDir();
    const int fd = missing != 0 || folder
                       ? -1
                       : ::open(QFile::encodeName(argument).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int reason = missing != 0 ? missing : errno;
        *error = QStringLiteral("cannot read %1: %2")
                     .arg(source, folder ? QStringLiteral("a folder")
                                         : QString::fromLocal8Bit(std::strerror(reason)));
        return std::nullopt;
    }
    FileDescriptorDevice file(fd, QIODevice::ReadOnly, true);
    return nthPuzzle(file, source, number, error, notes);
}

} // namespace

std::optional<QStringList> readPuzzle(const QString &argument, QString *error, QStringList *notes,
                                      int number)
{
    QStringList unused;
    if (!notes)
        notes = &unused;
    auto cells = readNthPuzzle(argument, number, error, notes);
    if (cells)
        *notes << qStringList(board::contradictions(fromQStringList(*cells)));
    return cells;
}

std::variant<Start, int> read(int argc, char *argv[], const cli::ClosedStreams &closed)
{
    // QCommandLineParser words its help with the application's name; the
    // QApplication comes later, once the command line asks for a window.
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(count, arguments.data());

    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const char *argv0 = argc > 0 ? argv[0] : nullptr;
    const QString program = cli::programName(words.value(0), "vakkenwerk");

    QCommandLineParser parser;
    // Qt's options are words after one dash: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Opens the vakkenwerk window, which fills in the cells of a 9 x 9 number-placement "
        "puzzle that the simplest deductions settle.\n\n"
        "PUZZLE: 81 characters, 1-9 a given and '.', '0' or '-' an empty cell, typed into the "
        "cells as the window opens; '-' reads it from standard input, a file name from that "
        "file, which may also hold it as a grid of 9 lines (as qqwing prints it), with '#' "
        "comments, or as rows of cells between tabs or commas (as a spreadsheet saves it); the "
        "first puzzle is taken, or puzzle N with -n N. Contradicting givens are named on "
        "standard error.\n"
        "Example: qqwing --generate 3 > p.txt; vakkenwerk -n 2 p.txt\n"
        "Exit status: 0 the window was closed, 1 no display could be opened, 2 a wrong command "
        "line or PUZZLE is not a puzzle (or holds no puzzle N), 3 standard output could not be "
        "written. See "
        "vakkenwerk(6)."));
    cli::addStandardOptions(parser);
    const QCommandLineOption numberOption(
        {QStringLiteral("n"), QStringLiteral("number")},
        QStringLiteral("Open puzzle N of a PUZZLE file or standard input (1 the first)."),
        QStringLiteral("N"));
    parser.addOption(numberOption);
    parser.addPositionalArgument(QStringLiteral("PUZZLE"),
                                 QStringLiteral("A puzzle line, - for standard input, or a file."),
                                 QStringLiteral("[PUZZLE]"));
    addQtOptions(parser);

    if (const auto status =
            cli::parse(parser, withPuzzlesAsArguments(words), program, closed, style))
        return *status;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        return refuse(program, QStringLiteral("unexpected argument '%1' (one PUZZLE at most; -n N "
                                              "opens a file's Nth puzzle)")
                                   .arg(shownInMessage(positional.at(1))));
    }
    int number = 1;
    if (parser.isSet(numberOption)) {
        bool read = false;
        number = parser.value(numberOption).toInt(&read);
        if (!read || number < 1) {
            return refuse(program, QStringLiteral("-n takes a number from 1 up, not '%1'")
                                       .arg(shownInMessage(parser.value(numberOption))));
        }
        if (positional.isEmpty())
            return refuse(program,
                          QStringLiteral("-n %1 needs a PUZZLE: a file, or - for standard input")
                              .arg(number));
    }
    Start start;
    start.program = program;
    start.qtArguments = qtArgumentsOf(parser, argv0);
    if (parser.isSet(QStringLiteral("platform")))
        start.platform = parser.value(QStringLiteral("platform"));
    if (parser.isSet(QStringLiteral("display")))
        start.display = parser.value(QStringLiteral("display"));
    // Read from, a closed standard input would be /dev/null (or, without
    // cli::guardStandardStreams, whatever Qt opened in its place).
    if (closed.input && positional.value(0) == u"-")
        return refuse(program, QStringLiteral("cannot read standard input: it is closed"));
    if (!positional.isEmpty()) {
        QString error;
        QStringList notes;
        start.givens = readPuzzle(positional.constFirst(), &error, &notes, number);
        if (!start.givens)
            return refuse(program, error);
        for (const QString &note : std::as_const(notes))
            cli::complain(program, note + cli::ending(style));
    }
    return start;
}

void typeGivens(Thoofdblad &window, const QStringList &givens)
{
    for (int n = 1; n <= 81; ++n) {
        const QString given = givens.value(n - 1);
        if (given.isEmpty())
            continue;
        QtEdit *cell = qtOf(board::cell(window, n));
        const auto key = given.size() == 1 ? Qt::Key(given[0].unicode()) : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, given);
        QCoreApplication::sendEvent(cell, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, given);
        QCoreApplication::sendEvent(cell, &release);
    }
}

void open(Thoofdblad &window, const Start &start)
{
    if (start.givens)
        typeGivens(window, *start.givens);
    window.Show();
}

} // namespace commandline
