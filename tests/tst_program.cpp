// The program's command line: --help and --version without a display, a
// puzzle to open the window with, a wrong command line, and no display at all.

#include "app/commandline.h"
#include "batchinprocess.h"
#include "platform/qt/peers.h"
#include "standardstreams.h"
#include "startup/messages.h"
#include "startup/startup.h"
#include "testboard.h"
#include "testdata.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace testboard;

// Tests the command line of the vakkenwerk programs in two ways: by starting the built programs
// with QProcess, and by calling the command-line code inside this process on standard streams
// taken from the test. Tests with a companion slot ending in _data run once per row that it adds,
// and fetch the row's columns by name, so names and types must agree between the two. run() and
// runHere() both give a Run, so one expectation serves either way. In-process cases touch state
// that the whole process shares (current directory, standard streams, environment variables) and
// have to restore it before the next case starts.
class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the tests through the private slots and runs them in this order. A slot named
    // like a test with _data added is called first to fill that test's table and is not itself a
    // test, so the two names of a pair must be changed together.
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void noDisplayIsOneSentence_data();
    void noDisplayIsOneSentence();
    void closedStreamsAreSaidSo_data();
    void closedStreamsAreSaidSo();
    void workersAreCountedWhenOutputFails();
    void qtIsHandedWhatTheCommandLineRead_data();
    void qtIsHandedWhatTheCommandLineRead();
    void readsPuzzleArgument_data();
    void readsPuzzleArgument();
    void badPuzzleGetsOneMessageInBothPrograms_data();
    void badPuzzleGetsOneMessageInBothPrograms();
    void standardInputGivesItsFirstPuzzleWithoutWaiting_data();
    void standardInputGivesItsFirstPuzzleWithoutWaiting();
    void endlessLineEndsTheReading();
    void opensTheNthPuzzle_data();
    void opensTheNthPuzzle();
    void readsSpreadsheetGridsInBothPrograms_data();
    void readsSpreadsheetGridsInBothPrograms();
    void messagesQuoteNoControlCharacter_data();
    void messagesQuoteNoControlCharacter();
    void opensWindowWithPuzzle_data();
    void opensWindowWithPuzzle();
    void givensPassTheKeyFilter();
    void x11IsPreferredWhereWaylandOffersItToo_data();
    void x11IsPreferredWhereWaylandOffersItToo();
};

namespace {

// How a program ended and what it wrote, decoded from the local 8-bit encoding. A Run left at its
// defaults is what run() returns when there is no result to report; runHere() leaves exitCode at
// -1 for another reason, namely that the command line was accepted and a window would follow.
struct Run
{
    int exitCode = -1; // -1: did not start, crashed or did not end
    QString out;
    QString err;
};

// A pipe whose reading end is closed: what is written into it fails (EPIPE).
struct PipeWithoutReader
{
    // The reading end is closed at once, so the first write already finds no reader. If pipe()
    // fails, writeEnd stays -1, and the tests check for that before they hand the descriptor to a
    // child.
    PipeWithoutReader()
    {
        int ends[2] = {-1, -1};
        if (::pipe(ends) == 0) {
            ::close(ends[0]);
            writeEnd = ends[1];
        }
    }
    // The object owns the writing end, so it has to outlive the start of the child process that is
    // to inherit it.
    ~PipeWithoutReader()
    {
        if (writeEnd != -1)
            ::close(writeEnd);
    }
    // A copy would close the same descriptor number a second time, by when the number could belong
    // to another open file.
    PipeWithoutReader(const PipeWithoutReader &) = delete;
    PipeWithoutReader &operator=(const PipeWithoutReader &) = delete;

    int writeEnd = -1;
};

// The environment of a console without a graphical session: no display, no
// platform chosen, no XDG_RUNTIME_DIR (as for root).
QProcessEnvironment consoleEnvironment()
{
    // Starts from the test's own environment, so that search paths and the locale stay as they
    // are, and takes out the variables by which a display could be found.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM belongs in this list because the test process may itself run with a platform
    // chosen, such as offscreen, which the child would inherit and then need no display at all.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Runs a program to its end in a process of its own, with `input` as the whole of its standard
// input. A program that does not start, or is not done in 60 seconds, gives an empty Run with exit
// code -1. An empty workingDirectory leaves the child in the test's current directory.
Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment, const QByteArray &input = {},
        const QString &workingDirectory = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted())
        return result;
    // write() puts the bytes into QProcess's buffer, and closeWriteChannel() closes the pipe once
    // they are gone, so a program that reads to the end of its input does come to an end. The
    // buffer is emptied while waitForFinished() runs, which also collects the output, so neither
    // side blocks on a full pipe.
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        // The second wait lets the killed process be collected before the QProcess is destroyed,
        // which would otherwise happen with the process still running.
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    // After a crash the exit code means nothing, so -1 is kept; the output read above is still
    // returned and helps to explain a failed comparison.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

// An X display number that no server on this machine holds.
QString deadDisplay()
{
    // Counts upwards from 4700 until a number is free and returns it as DISPLAY wants it: ":4700"
    // if free, ":4701" if just 4700 is taken. The number is looked up and not reserved, so it
    // holds as long as no server starts on it during the test.
    for (int n = 4700;; ++n) {
        // A server leaves both a socket and a lock file, and either one alone is enough to pass
        // the number over.
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
}

// The command line read as main() reads it, for the program started as
// `argv0` with `arguments`.
std::variant<commandline::Start, int> readCommandLine(const QStringList &arguments,
                                                      const QByteArray &argv0 = "vakkenwerk")
{
    // Holds the bytes that argv points into. The words are complete before the first pointer is
    // taken, and they live until this function returns, so a result that is used afterwards must
    // own what it keeps.
    QList<QByteArray> words{argv0};
    for (const QString &argument : arguments)
        words << argument.toLocal8Bit();
    std::vector<char *> argv;
    // The loop takes the words by non-const reference, so data() gives each one writable bytes of
    // its own, as a real argv has, even where a word still shared its bytes with argv0.
    for (QByteArray &word : words)
        argv.push_back(word.data());
    // A real argv ends with a null pointer that argc does not count: for the single argument
    // --version, argv has three entries and argc is 2.
    argv.push_back(nullptr);
    return commandline::read(int(words.size()), argv.data());
}

// Where a case of the command line is run: in this process, read as main()
// reads it (or the batch companion's library), on standard streams taken from
// the test; as the program in a process of its own, for what only a process
// shows (main()'s exit status, a console without a display, a program with
// no library); or both.
constexpr int here = 1;
// One bit for each way, so that both is 1 | 2 = 3 and a test asks for a way with `where & way`.
constexpr int alone = 2;
constexpr int both = here | alone;

// What run() gives for `program` with `arguments` and `input` on standard
// input, got in this process: the command line read as main() reads it; exit
// code -1 where it leaves the program to go on and open the window.
Run runHere(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    // Knows two command lines, the batch companion's and the window program's. Any other program
    // name would be read as the latter, which is why the rows for the screenshots program run
    // alone.
    Run result;
    if (program == QStringLiteral(VAKKENWERK_BATCH)) {
        result.exitCode = runInProcess(arguments, input, &result.out, &result.err);
        return result;
    }
    // The streams are taken before the command line is read, since reading it may already consume
    // standard input (PUZZLE given as -) and write messages, and they stay taken until both texts
    // have been fetched.
    StandardStreamsTaken standard(input);
    const auto read = readCommandLine(arguments);
    result.out = QString::fromLocal8Bit(standard.output());
    result.err = QString::fromLocal8Bit(standard.error());
    // get_if gives null when the variant holds a Start, and exitCode then stays -1. An int in it
    // is the status with which the program would end.
    if (const int *status = std::get_if<int>(&read))
        result.exitCode = *status;
    return result;
}

// The worked example with one cell changed to `c`.
QString withCell(int n, QChar c)
{
    // Cells count from 1 to 81, as the messages count characters, while the string counts from 0:
    // withCell(3, 'x') changes line[2] and is reported as character 3. The worked example itself
    // is untouched, as `line` is a copy.
    QString line = workedexample::puzzle;
    line[n - 1] = c;
    return line;
}

} // namespace

// A row's values must follow the order of the columns added here, and their types too; a plain
// string literal fills a QString column. Rows run in this process where that shows enough, and
// start a program where the missing display or the real exit status is the point.
void TestProgram::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out"); // parts of standard output, in this order
    QTest::addColumn<QString>("err");     // the whole of standard error
    QTest::addColumn<int>("where");       // here, alone or both
    const QString program = QStringLiteral(VAKKENWERK_PROGRAM);
    const QString batch = QStringLiteral(VAKKENWERK_BATCH);
    const QString screenshots = QStringLiteral(VAKKENWERK_SCREENSHOTS);
    // The leading space and the line break belong to it, so that a program's name put in front
    // gives the complete version line.
    const QString version = QStringLiteral(" " VAKKENWERK_PRODUCT_VERSION
                                           " (file version " VAKKENWERK_FILE_VERSION ")\n");
    // Matches the rows that use withCell(3, 'x'): the bad cell is the third character, counted
    // from 1.
    const QString notDigit =
        QStringLiteral("character 3: 'x' is not a cell (1–9, or . 0 - for an empty one)");
    // clang-format off
    QTest::newRow("help") << program << QStringList{"--help"} << QByteArray() << 0
        << QStringList{"[PUZZLE]", "Exit status:", "--version", "--platform <name>", "--display"} << "" << both;
    QTest::newRow("help, short") << program << QStringList{"-h"} << QByteArray() << 0 << QStringList{"[PUZZLE]"} << "" << here;
    // A request for help wins over a puzzle that was read before it: exit status 0 and no attempt
    // at a window.
    QTest::newRow("help with a puzzle") << program << QStringList{workedexample::puzzle, "--help"} << QByteArray() << 0 << QStringList{"[PUZZLE]"} << "" << here;
    QTest::newRow("version") << program << QStringList{"--version"} << QByteArray() << 0 << QStringList{"vakkenwerk" + version} << "" << here;
    // "xcb" must be taken as the value of -platform. Read as a word of its own it would be a bad
    // PUZZLE and end with status 2 before -v was answered.
    QTest::newRow("version after a Qt option") << program << QStringList{"-platform", "xcb", "-v"} << QByteArray() << 0 << QStringList{"vakkenwerk" + version} << "" << here;
    // Status 2 stands for a command line or puzzle that cannot be used. The message gives the
    // option's name without its dashes.
    QTest::newRow("unknown option") << program << QStringList{"--paste"} << QByteArray() << 2 << QStringList() << "vakkenwerk: unknown option 'paste' (try --help).\n" << both;
    QTest::newRow("Qt option without its value") << program << QStringList{"-platform"} << QByteArray() << 2 << QStringList() << "vakkenwerk: missing value after '-platform' (try --help).\n" << here;
    QTest::newRow("two puzzles") << program << QStringList{workedexample::puzzle, workedexample::puzzle} << QByteArray() << 2 << QStringList()
        << "vakkenwerk: unexpected argument '" + workedexample::puzzle + "' (one PUZZLE at most; -n N opens a file's Nth puzzle).\n" << here;
    QTest::newRow("line not a puzzle") << program << QStringList{withCell(3, u'x')} << QByteArray() << 2 << QStringList()
        << "vakkenwerk: the argument names no file and is no puzzle: " + notDigit + ".\n" << here;
    // One cell short of a line, so the length is reported and no single character is blamed.
    QTest::newRow("short line") << program << QStringList{workedexample::puzzle.left(80)} << QByteArray() << 2 << QStringList()
        << "vakkenwerk: the argument names no file and is no puzzle: has 80 characters, a puzzle has 81.\n" << here;
    QTest::newRow("standard input not a puzzle") << program << QStringList{"-"} << withCell(3, u'x').toLatin1() + "\n" << 2 << QStringList()
        << "vakkenwerk: standard input holds no puzzle at line 1: " + notDigit + ".\n" << here;
    // A contradiction does not refuse the puzzle. The worked example holds a 3 in r1c3, so a 3 in
    // r1c1 is remarked on, the program goes on to look for a display, and it fails there with
    // status 1 and not 2. The order of the two sentences shows that the givens are checked first.
    QTest::newRow("contradicting givens, said before the display is looked for") << program << QStringList{withCell(1, u'3')} << QByteArray() << 1 << QStringList()
        << "vakkenwerk: r1c1 and r1c3 both hold 3 in row 1 and box 1.\n"
           "vakkenwerk: no display could be opened (DISPLAY and WAYLAND_DISPLAY are not set).\n" << alone;
    // 80 dashes and a letter make 81 characters. Though the word begins with a dash it is judged
    // as a puzzle line, where a dash is an empty cell, so the complaint is about character 81 and
    // not about an unknown option.
    QTest::newRow("dashes with a letter") << program << QStringList{QString(80, u'-') + u'x'} << QByteArray() << 2 << QStringList()
        << "vakkenwerk: the argument names no file and is no puzzle: character 81: 'x' is not a cell (1–9, or . 0 - for an empty one).\n" << here;
    // The second line of dashes must count as a second PUZZLE too, not as an option.
    QTest::newRow("two puzzles of dashes") << program << QStringList{QString(81, u'-'), QString(81, u'-')} << QByteArray() << 2 << QStringList()
        << "vakkenwerk: unexpected argument '" + QString(81, u'-') + "' (one PUZZLE at most; -n N opens a file's Nth puzzle).\n" << here;
    QTest::newRow("standard input empty") << program << QStringList{"-"} << QByteArray() << 2 << QStringList()
        << "vakkenwerk: standard input holds no puzzle.\n" << here;
    QTest::newRow("batch help") << batch << QStringList{"--help"} << QByteArray() << 0 << QStringList{"--paste"} << "" << here;
    QTest::newRow("batch version") << batch << QStringList{"--version"} << QByteArray() << 0 << QStringList{"vakkenwerk-batch" + version} << "" << here;
    // Run alone, because runHere() has no way to run this program inside the test.
    QTest::newRow("screenshots help") << screenshots << QStringList{"--help"} << QByteArray() << 0 << QStringList{"DIRECTORY"} << "" << alone;
    QTest::newRow("screenshots without a folder") << screenshots << QStringList() << QByteArray() << 2 << QStringList()
        << "vakkenwerk-screenshots: one DIRECTORY wanted (try --help)\n" << alone;
    // clang-format on
}

// Answered from the command line alone: without a display, opening no window,
// writing no file, and nothing on standard error that the user cannot act on.
void TestProgram::answersWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QString, err);
    QFETCH(int, where);
    for (const int way : {here, alone}) {
        if (!(where & way))
            continue;
        // A fresh, empty folder for each way, so that whatever the program writes into its current
        // directory shows up in the emptiness check below.
        QTemporaryDir workingDirectory;
        QVERIFY(workingDirectory.isValid());
        Run result;
        if (way == here) {
            // An in-process run works in this process's own current directory, so it is moved
            // there and back. It has to be back before the temporary folder is removed at the end
            // of the round.
            const QString current = QDir::currentPath();
            QVERIFY(QDir::setCurrent(workingDirectory.path()));
            result = runHere(program, arguments, input);
            QVERIFY(QDir::setCurrent(current));
        } else {
            result = run(program, arguments, consoleEnvironment(), input, workingDirectory.path());
        }
        QVERIFY(QDir(workingDirectory.path()).isEmpty());
        // A failed QCOMPARE leaves the test function at once, so the text on standard error is
        // compared before the status: when both are wrong, the text is what gets reported.
        QCOMPARE(result.err, err);
        QCOMPARE(result.exitCode, exitCode);
        // Each search starts where the part before it was found, so the parts must appear in the
        // order of the list: if "[PUZZLE]" is at 40, "Exit status:" is looked for from 40 on.
        qsizetype from = 0;
        for (const QString &part : out) {
            from = result.out.indexOf(part, from);
            QVERIFY2(from >= 0,
                     qPrintable(QStringLiteral("no \"%1\" in:\n%2").arg(part, result.out)));
        }
        // An empty list gives the loop above nothing to check, and here it means that standard
        // output must stay empty.
        if (out.isEmpty())
            QCOMPARE(result.out, QString());
    }
}

// A null DISPLAY or QT_QPA_PLATFORM leaves the variable out of the child's environment, which is
// not the same as setting it to an empty string. The rows with a readAs list save a process start
// by showing that their command line equals one that another row does start.
void TestProgram::noDisplayIsOneSentence_data()
{
    QTest::addColumn<QString>("display");  // DISPLAY, or null for unset
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, or null for unset
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("sentence");
    // The options of a row that starts the program: this row's command line is
    // read, in this process, to the same start (what main() goes on with), and
    // so ends as that one does. Empty: the program is started for this row.
    QTest::addColumn<QStringList>("readAs");
    // Looked up once for the table, so the display in a row's arguments and the one in its
    // expected sentence are the same number.
    const QString dead = deadDisplay();
    const QStringList started;
    // clang-format off
    QTest::newRow("no display") << QString() << QString() << QStringList()
        << "vakkenwerk: no display could be opened (DISPLAY and WAYLAND_DISPLAY are not set).\n" << started;
    QTest::newRow("a display that does not answer") << dead << QString() << QStringList()
        << "vakkenwerk: no display could be opened: nothing answers at DISPLAY \"" + dead + "\".\n" << started;
    // DISPLAY is unset here, yet the sentence names it with the option's value: the display asked
    // for on the command line is reported in the same words as one from the environment.
    QTest::newRow("-display that does not answer") << QString() << QString() << QStringList{"-display", dead}
        << "vakkenwerk: no display could be opened: nothing answers at DISPLAY \"" + dead + "\".\n" << started;
    // The same request in its other spelling, so it is compared with the "-display" row above
    // instead of being run.
    QTest::newRow("--display= that does not answer") << QString() << QString() << QStringList{"--display=" + dead}
        << "vakkenwerk: no display could be opened: nothing answers at DISPLAY \"" + dead + "\".\n" << QStringList{"-display", dead};
    // However -platform is written, Qt is asked for that platform.
    for (const char *form : {"-platform nonesuch", "--platform nonesuch", "--platform=nonesuch", "-platform=nonesuch"}) {
        // Splitting at the space turns "-platform nonesuch" into two words and leaves
        // "--platform=nonesuch" as one, as a shell would pass them. The first form starts the
        // program and the other three are compared with it. The string_view makes that test
        // compare characters, where two plain char pointers would compare addresses.
        QTest::addRow("%s, not installed", form) << QString() << QString() << QString::fromLatin1(form).split(u' ')
            << "vakkenwerk: no display could be opened: Qt's platform plugin \"nonesuch\" is not installed.\n"
            << (form == std::string_view("-platform nonesuch") ? started : QStringList{"-platform", "nonesuch"});
    }
    // Both the display and the platform are wrong here, and the missing plugin is what gets
    // reported.
    QTest::newRow("a platform not installed") << dead << "nonesuch" << QStringList()
        << "vakkenwerk: no display could be opened: Qt's platform plugin \"nonesuch\" is not installed.\n" << started;
    // clang-format on
}

void TestProgram::noDisplayIsOneSentence()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QStringList, options);
    QFETCH(QString, sentence);
    QFETCH(QStringList, readAs);
    // With a puzzle too: it is read before the display is opened.
    if (!readAs.isEmpty()) {
        // The puzzle is appended to the fetched list itself, which is this run's own copy, so the
        // row is not changed for anyone else.
        const auto read = readCommandLine(options << workedexample::puzzle);
        const auto twin = readCommandLine(readAs << workedexample::puzzle);
        // Checked before std::get below, which would throw if either command line had ended with a
        // status instead.
        QVERIFY(std::holds_alternative<commandline::Start>(read));
        QVERIFY(std::holds_alternative<commandline::Start>(twin));
        const auto &start = std::get<commandline::Start>(read);
        const auto &twinStart = std::get<commandline::Start>(twin);
        // These fields are what the two starts are compared by. A new field of Start that affects
        // how the display is opened needs a line here, or the rows that are not run would no
        // longer show what they stand for.
        QCOMPARE(start.qtArguments, twinStart.qtArguments);
        QCOMPARE(start.platform, twinStart.platform);
        QCOMPARE(start.display, twinStart.display);
        QCOMPARE(start.program, twinStart.program);
        QCOMPARE(start.givens, twinStart.givens);
        return;
    }
    QProcessEnvironment environment = consoleEnvironment();
    // isNull and not isEmpty, because a null string is the table's mark for a variable that is not
    // to be set.
    if (!display.isNull())
        environment.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isNull())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // The puzzle goes along as the last argument. It is a good one, so it must add nothing to the
    // single sentence expected.
    const Run result =
        run(QStringLiteral(VAKKENWERK_PROGRAM), options << workedexample::puzzle, environment);
    QCOMPARE(result.err, sentence);
    // Status 1 tells a missing display from a wrong command line, which gives 2.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
}

// The words in the stream column are compared literally by the child's setup in the test; wording
// other than the two "closed" ones selects the pipe without a reader.
void TestProgram::closedStreamsAreSaidSo_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("stream"); // how the program's standard stream is left
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    const QString program = QStringLiteral(VAKKENWERK_PROGRAM);
    const QString batch = QStringLiteral(VAKKENWERK_BATCH);
    // clang-format off
    QTest::newRow("PUZZLE from a closed standard input") << program << "input closed" << QStringList{"-"} << 2
        << "vakkenwerk: cannot read standard input: it is closed.\n";
    // Output that cannot be written ends with status 3, where input that cannot be read, in the
    // row above, ends with 2.
    QTest::newRow("--version to a closed standard output") << program << "output closed" << QStringList{"--version"} << 3
        << "vakkenwerk: cannot write standard output: standard output is closed.\n";
    QTest::newRow("--help into a pipe nobody reads") << program << "output to a pipe nobody reads" << QStringList{"--help"} << 3
        << "vakkenwerk: cannot write standard output: Broken pipe.\n";
    // The batch companion ends this message without the full stop that the window program puts
    // there, and the whole text is compared.
    QTest::newRow("batch into a pipe nobody reads") << batch << "output to a pipe nobody reads" << QStringList{"--help"} << 3
        << "vakkenwerk-batch: cannot write standard output: Broken pipe\n";
    // clang-format on
}

// Started without a standard stream, a program says which, rather than
// reading or writing whatever file took its number (Qt's own among them); one
// whose output goes nowhere says so, rather than dying of SIGPIPE.
void TestProgram::closedStreamsAreSaidSo()
{
    QFETCH(QString, program);
    QFETCH(QString, stream);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    // Stays alive to the end of the test, so its writing end is still open when the child is
    // forked and inherits it.
    const PipeWithoutReader pipe;
    QVERIFY(pipe.writeEnd != -1);
    QProcess process;
    process.setProcessEnvironment(consoleEnvironment());
    // Runs in the child after QProcess has connected the standard streams and before the program
    // replaces the child, so its close or dup2 has the last word. Little is permitted between fork
    // and exec, which is why it makes a single system call and captures its values by copy.
    process.setChildProcessModifier([stream, pipeWithoutReader = pipe.writeEnd] {
        if (stream == u"input closed")
            ::close(STDIN_FILENO);
        else if (stream == u"output closed")
            ::close(STDOUT_FILENO);
        else
            ::dup2(pipeWithoutReader, STDOUT_FILENO);
    });
    process.start(program, arguments);
    // Also returns false when the program could not be started, so no separate wait for the start
    // is needed.
    QVERIFY(process.waitForFinished(60000));
    // A program killed by SIGPIPE would show up here as a crash, before its exit code, then
    // meaningless, is looked at.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), err);
    QCOMPARE(process.exitCode(), exitCode);
}

// With worker processes, output into a pipe without a reader stops the run
// with status 3, and the summary counts what was written: nothing.
void TestProgram::workersAreCountedWhenOutputFails()
{
    // Must outlive the start below, as the batch companion gets its standard output from this
    // pipe.
    const PipeWithoutReader pipe;
    QVERIFY(pipe.writeEnd != -1);
    QProcess process;
    process.setProcessEnvironment(consoleEnvironment());
    // Replaces the output pipe that QProcess made. Standard error keeps its own pipe, from which
    // the message and the summary are read.
    process.setChildProcessModifier(
        [pipeWithoutReader = pipe.writeEnd] { ::dup2(pipeWithoutReader, STDOUT_FILENO); });
    process.start(QStringLiteral(VAKKENWERK_BATCH),
                  {QStringLiteral("--jobs"), QStringLiteral("2")});
    // Four copies of one puzzle for two workers, so there is more work than workers when the first
    // write fails.
    const QByteArray puzzle = workedexample::puzzle.toLatin1() + '\n';
    process.write(puzzle + puzzle + puzzle + puzzle);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // The exit code is tested with QVERIFY2 so that a failure prints what the program said, which
    // a bare comparison of two numbers would not.
    QVERIFY2(process.exitCode() == 3, qPrintable(err));
    // The error has to come first; the summary is looked for after it, anywhere in the text.
    QVERIFY2(err.startsWith(u"vakkenwerk-batch: cannot write standard output: Broken pipe\n"),
             qPrintable(err));
    // The counts of puzzles read and run are left open, since they depend on how far the workers
    // get before the failed write is noticed. The two captured groups, written and filled
    // completely, must both be 0.
    const QRegularExpression summary(
        QStringLiteral("puzzles read: [0-9]+, run: [0-9]+, written: ([0-9]+), not run: 0, "
                       "filled completely: ([0-9]+),"));
    const auto match = summary.match(err);
    QVERIFY2(match.hasMatch(), qPrintable(err));
    QCOMPARE(match.captured(1), QStringLiteral("0"));
    QCOMPARE(match.captured(2), QStringLiteral("0"));
}

// The expected Qt words are kept as one string, joined with spaces, or with | in a row where a
// value itself contains a space.
void TestProgram::qtIsHandedWhatTheCommandLineRead_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("qtArguments"); // what the QApplication gets after the program's name
    QTest::addColumn<QString>("platform");
    // clang-format off
    QTest::newRow("nothing") << QStringList() << "" << QString();
    QTest::newRow("-platform NAME") << QStringList{"-platform", "offscreen"} << "-platform offscreen" << "offscreen";
    QTest::newRow("--platform NAME") << QStringList{"--platform", "offscreen"} << "-platform offscreen" << "offscreen";
    QTest::newRow("--platform=NAME") << QStringList{"--platform=offscreen"} << "-platform offscreen" << "offscreen";
    QTest::newRow("-platform=NAME") << QStringList{"-platform=offscreen"} << "-platform offscreen" << "offscreen";
    // The puzzle stands between two options and must drop out while the options keep their order.
    // "--display=:1" becomes the two words "-display" and ":1", and "--reverse" loses one dash.
    QTest::newRow("--display=, a switch and a puzzle") << QStringList{"--display=:1", workedexample::puzzle, "--reverse"} << "-display :1 -reverse" << QString();
    QTest::newRow("a value with spaces") << QStringList{"-stylesheet", "/tmp/a b.qss"} << "-stylesheet|/tmp/a b.qss" << QString();
    // clang-format on
}

// The one reader of the command line hands Qt its options in the one form Qt
// reads, whichever form the user wrote them in, and nothing else.
void TestProgram::qtIsHandedWhatTheCommandLineRead()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, qtArguments);
    QFETCH(QString, platform);
    // A full path as the program's name, to show that Qt gets that word unchanged while Start's
    // own program name is cut down to the last part, "vakkenwerk".
    const auto read = readCommandLine(arguments, "/usr/games/vakkenwerk");
    QVERIFY(std::holds_alternative<commandline::Start>(read));
    const auto &start = std::get<commandline::Start>(read);
    QStringList handed;
    for (const QByteArray &word : start.qtArguments)
        handed << QString::fromLocal8Bit(word);
    // value(0) gives an empty string for an empty list, so a missing first word fails the
    // comparison instead of reading outside the list.
    QCOMPARE(handed.value(0), QStringLiteral("/usr/games/vakkenwerk"));
    // Joined with spaces, "-stylesheet" and "/tmp/a b.qss" would look the same as three words;
    // with | the boundary between the words is visible.
    const QString separator =
        qtArguments.contains(u'|') ? QStringLiteral("|") : QStringLiteral(" ");
    // With no options, mid(1) is an empty list that joins to an empty string, which is what the
    // first row expects.
    QCOMPARE(handed.mid(1).join(separator), qtArguments);
    QCOMPARE(start.platform, platform);
    QCOMPARE(start.program, QStringLiteral("vakkenwerk"));
}

// In this table a null file means that the line column is the argument itself, while an empty but
// non-null file is written and read like the rest. FILE in the expected texts is replaced by the
// real path in the test.
void TestProgram::readsPuzzleArgument_data()
{
    QTest::addColumn<QByteArray>("file"); // the file's bytes; null: no file, the line itself
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result"); // the cells as a line, or "error: ..."
    QTest::addColumn<QString>("notes");  // joined with '|'
    const QByteArray puzzle = workedexample::puzzle.toLatin1();
    const QByteArray readable = forms::readableGrid(workedexample::puzzle).toLatin1();
    // 71680 dots without a line break, far beyond the 81 characters of a puzzle line.
    QByteArray large(70 * 1024, '.');
    // %1 is the line on which the opened puzzle starts, filled in by the rows with more.arg(1) or
    // more.arg(3).
    const QString more =
        QStringLiteral("'FILE' holds more puzzles; the window opens the first, from line %1 (-n N "
                       "opens the Nth)");
    // clang-format off
    QTest::newRow("line") << QByteArray() << workedexample::puzzle << workedexample::puzzle << "";
    // Zeros for empty cells come back as the same puzzle, so the cells and not the characters are
    // what counts.
    QTest::newRow("line, other empty marks") << QByteArray() << QString(workedexample::puzzle).replace(u'.', u'0') << workedexample::puzzle << "";
    QTest::newRow("line with a pasted letter") << QByteArray() << withCell(1, u'a')
        << "error: the argument names no file and is no puzzle: character 1: 'a' is not a cell (1–9, or . 0 - for an empty one)" << "";
    // A contradicting puzzle is accepted and returned as given; the contradiction becomes a note,
    // not an error.
    QTest::newRow("line contradicting itself") << QByteArray() << withCell(1, u'3') << withCell(1, u'3')
        << "r1c1 and r1c3 both hold 3 in row 1 and box 1";
    // With nine cells to a row, index 9 is r2c1. The 3s in r1c1, r1c3 and r2c1 make three pairs
    // and so three notes: the first pair shares a row and a box, the second a column and a box,
    // the third just the box.
    QTest::newRow("line, three of a digit") << QByteArray() << withCell(1, u'3').replace(9, 1, u'3') << withCell(1, u'3').replace(9, 1, u'3')
        << "r1c1 and r1c3 both hold 3 in row 1 and box 1|r1c1 and r2c1 both hold 3 in column 1 and box 1|r1c3 and r2c1 both hold 3 in box 1";
    QTest::newRow("file") << puzzle + "\n" << QString() << workedexample::puzzle << "";
    QTest::newRow("file, CR LF, blank lines, no last line break") << "\r\n  \r\n" + puzzle << QString() << workedexample::puzzle << "";
    QTest::newRow("file of two puzzles") << puzzle + "\n" + puzzle + "\n" << QString() << workedexample::puzzle << more.arg(1);
    QTest::newRow("qqwing's grid, a comment, a line after it") << "# from qqwing\n\n" + readable + "\n" + puzzle << QString() << workedexample::puzzle << more.arg(3);
    // chopped(2) removes the last CR LF, so the grid has to be complete at the end of the file
    // without a closing line break.
    QTest::newRow("compact grid, CR LF, no last line break") << forms::plainGrid(workedexample::puzzle).replace(u'\n', QStringLiteral("\r\n")).chopped(2).toLatin1() << QString() << workedexample::puzzle << "";
    QTest::newRow("spaced grid with _ empty") << forms::plainGrid(workedexample::puzzle, u'_', QStringLiteral(" ")).toLatin1() << QString() << workedexample::puzzle << "";
    QTest::newRow("grid contradicting itself") << forms::plainGrid(withCell(1, u'3')).toLatin1() << QString() << withCell(1, u'3')
        << "r1c1 and r1c3 both hold 3 in row 1 and box 1";
    // The search starts at 100, past the first of the two dividing lines, so the cut comes before
    // the second and leaves six rows. The grid is reported as too short, and the puzzle after it
    // is the one opened.
    QTest::newRow("grid cut short") << readable.left(readable.indexOf("-------|-------|-------\n", 100)) + "\n" + puzzle << QString()
        << workedexample::puzzle << "'FILE', line 1: not a puzzle: a grid of 6 rows, a grid has 9";
    // In a grid _ also marks an empty cell, so this message lists it; the message for a single
    // line of 81 does not.
    QTest::newRow("grid, a bad cell") << QByteArray(" 1 2 3 | x . . | . . .\n") << QString()
        << "error: 'FILE' holds no puzzle at line 1: 'x' is not a cell (1–9, or . 0 - _ for an empty one)" << "";
    // QByteArray("") is empty but not null, so a file of no bytes is written and read.
    QTest::newRow("empty file") << QByteArray("") << QString() << "error: 'FILE' holds no puzzle" << "";
    QTest::newRow("only comments") << QByteArray("# nothing\n\n# here\n") << QString() << "error: 'FILE' holds no puzzle" << "";
    QTest::newRow("file, bad line") << withCell(81, u'?').toLatin1() << QString()
        << "error: 'FILE' holds no puzzle at line 1: character 81: '?' is not a cell (1–9, or . 0 - for an empty one)" << "";
    // Before the first puzzle, a thousand lines that are none end the reading.
    const QByteArray noPuzzle = "12345\n";
    // Five characters that are cells but fit neither form, so the reason names both lengths that
    // would do.
    const QString fiveCells = QStringLiteral("has 5 cells, a grid row has 9 and a puzzle line 81");
    QStringList named;
    // The notes name the first five refused lines one by one; what follows them is summed up in a
    // single note.
    for (int line = 1; line <= 5; ++line)
        named << QStringLiteral("'FILE', line %1: not a puzzle: %2").arg(line).arg(fiveCells);
    QTest::newRow("999 lines that are no puzzle, then one") << noPuzzle.repeated(999) + puzzle + "\n" << QString() << workedexample::puzzle
        << (named + QStringList{"'FILE' holds 994 more lines or grids that are not puzzles before line 1000"}).join(u'|');
    QTest::newRow("1000 lines that are no puzzle, then one") << noPuzzle.repeated(1000) + puzzle + "\n" << QString()
        << "error: 'FILE' holds no puzzle up to line 1000, where the reading stops after 1000 lines that are not puzzles; line 1: " + fiveCells << "";
    // The comment makes the long line the second, and it is reported by its length although its
    // dots would all be cells.
    QTest::newRow("file, a line too long") << "# big\n" + large << QString() << "error: 'FILE' holds no puzzle at line 2: has more than 81 characters, a puzzle has 81" << "";
    // The reading counts lines, not what it refuses: grids with a typo, 10 lines each.
    QString typoGrid = forms::plainGrid(workedexample::puzzle);
    // A row of the plain grid is nine cells and a line break, 10 characters, so index 2 * 10 + 4 =
    // 24 is the fifth cell of the third row.
    typoGrid[2 * 10 + 4] = u'o';
    QTest::newRow("1001 grids with a typo, then a puzzle") << (typoGrid + u'\n').toLatin1().repeated(1001) + puzzle + "\n" << QString()
        << "error: 'FILE' holds no puzzle up to line 1000, where the reading stops after 1000 lines that are not puzzles; line 3: 'o' is not a cell (1–9, or . 0 - _ for an empty one)" << "";
    // Comments count towards the limit as well, but none of them was refused, so the message ends
    // without a reason.
    QTest::newRow("1000 comment lines, then a puzzle") << QByteArray("# nothing yet\n").repeated(1000) + puzzle + "\n" << QString()
        << "error: 'FILE' holds no puzzle up to line 1000, where the reading stops after 1000 lines that are not puzzles" << "";
    // The line that stops the reading is the one named.
    const QByteArray instructions = "1. Round: 1 - Mark given (Row: 1 - Column: 3 - Value: 3) -- " + QByteArray(6000, 'x');
    QTest::newRow("qqwing's --csv --instructions") << "Puzzle,Solve Instructions,\n" + puzzle + ',' + instructions + ",\n" << QString()
        << "error: 'FILE' holds no puzzle at line 2: has more than 81 characters, a puzzle has 81" << "";
    QTest::newRow("words, then a line too long") << "Puzzle from the web site\n" + large << QString()
        << "error: 'FILE' holds no puzzle at line 2: has more than 81 characters, a puzzle has 81" << "";
    // This row too is longer than 81 characters, yet its first csv field is taken as the puzzle,
    // and the heading line above it causes no note.
    QTest::newRow("qqwing's --csv --stats") << "Puzzle,Solution Count,Time (milliseconds),Givens,Singles,Hidden Singles,Naked Pairs,Hidden Pairs,Pointing Pairs/Triples,Box/Line Intersections,Guesses,Backtracks,Difficulty\n" + puzzle + ",1,3,25,35,21,0,0,0,0,0,0,Easy,\n" << QString()
        << workedexample::puzzle << "";
    // More puzzles are said to follow only when one was read.
    QTest::newRow("a puzzle, then words") << puzzle + "\nhello world\n" << QString() << workedexample::puzzle << "";
    // Three digits are cells but no puzzle, so they must not bring up the note that more puzzles
    // follow.
    QTest::newRow("a puzzle, then 1 2 3") << puzzle + "\n1 2 3\n" << QString() << workedexample::puzzle << "";
    QTest::newRow("a puzzle, words, a puzzle") << puzzle + "\nhello world\n" + puzzle + "\n" << QString() << workedexample::puzzle << more.arg(1);
    QTest::newRow("missing file, a control character in its name") << QByteArray() << "no-such-\033[2J.txt" << "error: cannot read 'no-such-\\u001b[2J.txt': No such file or directory" << "";
    QTest::newRow("missing file") << QByteArray() << "no-such-puzzle.txt" << "error: cannot read 'no-such-puzzle.txt': No such file or directory" << "";
    QTest::newRow("missing file in a folder") << QByteArray() << "/nonexistent/9" << "error: cannot read '/nonexistent/9': No such file or directory" << "";
    // On Linux this file can be opened, but reading at its start fails, so the row tests a failing
    // read and not a failing open.
    QTest::newRow("unreadable file") << QByteArray() << "/proc/self/mem" << "error: cannot read '/proc/self/mem': Input/output error" << "";
    QTest::newRow("folder") << QByteArray() << "/" << "error: cannot read '/': a folder" << "";
    // clang-format on
}

void TestProgram::readsPuzzleArgument()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, line);
    QFETCH(QString, result);
    QFETCH(QString, notes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString argument = line;
    // Tests for null and not for empty, or the empty-file row would be read as an empty argument.
    if (!file.isNull()) {
        argument = dir.filePath(QStringLiteral("puzzle.txt"));
        // The QFile goes out of scope at the end of this block, which flushes and closes it before
        // readPuzzle() opens the same path.
        QFile out(argument);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        result.replace(QStringLiteral("FILE"), argument);
        notes.replace(QStringLiteral("FILE"), argument);
    }
    QString error;
    QStringList said;
    const auto cells = commandline::readPuzzle(argument, &error, &said);
    if (result.startsWith(QStringLiteral("error: "))) {
        QVERIFY(!cells);
        // Drops the seven characters of "error: ", the table's own mark for a failure.
        QCOMPARE(error, result.mid(7));
    } else {
        QVERIFY2(cells, qPrintable(error));
        // Joined with | so that an empty cell shows as nothing between two bars, and a cell in the
        // wrong place shows as a difference.
        QCOMPARE(cells->join(u'|'), fixtureCells(result)->join(u'|'));
        QCOMPARE(said.join(u'|'), notes);
    }
}

// The line number in the expected text is the line at fault, or the first line of a grid that is
// too short as a whole.
void TestProgram::badPuzzleGetsOneMessageInBothPrograms_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("said"); // "line N: REASON"
    const QString p = workedexample::puzzle;
    const QString grid = forms::plainGrid(p);
    QString typo = grid;
    // Row 3, cell 5, as a row of the plain grid takes 10 characters with its line break.
    typo[2 * 10 + 4] = u'o';
    QString shortRow = grid;
    // Index 32 is the third cell of the fourth row; without it that row has 8 cells and the others
    // keep 9.
    shortRow.remove(3 * 10 + 2, 1);
    QString framed = forms::readableGrid(p);
    // Position 0 of a framed row is a space, so position 1 is the first cell of the first row.
    framed[1] = u'o';
    const QString notACell = QStringLiteral("'o' is not a cell (1–9, or . 0 - _ for an empty one)");
    // clang-format off
    QTest::newRow("a typo in a grid's 3rd line") << typo.toUtf8() << "line 3: " + notACell;
    QTest::newRow("a typo in a grid's 1st line") << framed.toUtf8() << "line 1: " + notACell;
    QTest::newRow("a short row in a grid") << shortRow.toUtf8() << "line 4: a grid row of 8 cells, a row has 9";
    // 50 characters are five rows of 10. No single line is wrong, so the grid is reported at its
    // first line.
    QTest::newRow("a grid cut short") << grid.left(50).toUtf8() << "line 1: a grid of 5 rows, a grid has 9";
    QTest::newRow("a line with a bad character") << withCell(81, u'?').toUtf8() << "line 1: character 81: '?' is not a cell (1–9, or . 0 - for an empty one)";
    QTest::newRow("a line too short") << p.left(80).toUtf8() << "line 1: has 80 characters, a puzzle has 81";
    QTest::newRow("prose") << QByteArray("Puzzle from the web site") << "line 1: text, not cells ('Puzzle from the web site'); comment lines start with #";
    QString commaTypo = forms::separatedGrid(p, u',');
    // The inner search finds the first line break and the outer one the second, so the place after
    // that is the start of the third row.
    commaTypo.replace(commaTypo.indexOf(u'\n', commaTypo.indexOf(u'\n') + 1) + 1, 1, u'x');
    QStringList tabRows = forms::separatedGrid(p, u'\t').split(u'\n');
    // section() from field 1 on drops field 0, which leaves the fourth row eight fields.
    tabRows[3] = tabRows[3].section(u'\t', 1);
    QTest::newRow("a letter in a comma-separated grid's 3rd row") << commaTypo.toUtf8() << "line 3: 'x' is not a cell (1–9, or . 0 - _ for an empty one)";
    QTest::newRow("a field short in a tab-separated grid") << tabRows.join(u'\n').toUtf8() << "line 4: a grid row of 8 cells, a row has 9";
    QTest::newRow("a csv row with a short puzzle") << ("Puzzle,Solution,\n" + p.left(80) + ",,").toUtf8() << "line 2: first csv field: has 80 characters, a puzzle has 81";
    // clang-format on
}

// Text that is no puzzle gets one message, at its line, the same from the
// batch companion and from the program's PUZZLE file; and both go on to the
// puzzle after it: the batch companion runs it, the window opens with it.
void TestProgram::badPuzzleGetsOneMessageInBothPrograms()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("puzzle.txt"));
    const QString line = said.section(QStringLiteral(": "), 0, 0);
    const QString reason = said.section(QStringLiteral(": "), 1);
    const QByteArray good = workedexample::puzzle.toLatin1() + '\n';
    for (const bool puzzleAfter : {false, true}) {
        // The extra line break puts an empty line between the bad text and the good puzzle, so a
        // grid that was cut short is not continued by the puzzle line.
        const QByteArray input = text + '\n' + (puzzleAfter ? "\n" + good : QByteArray());
        QString batchOut, batchErr;
        // The batch companion's status is 1 in both rounds: a good puzzle after the bad text does
        // not make up for it.
        QCOMPARE(runInProcess({}, input, &batchOut, &batchErr), 1);
        QStringList reports = batchErr.split(u'\n', Qt::SkipEmptyParts);
        // takeLast() removes the summary, so that reports holds just the messages compared below.
        // The emptiness test must stay first, as takeLast() on an empty list is not allowed.
        QVERIFY(!reports.isEmpty() && reports.takeLast().startsWith(u"puzzles read: "));
        QCOMPARE(reports, QStringList{line + QStringLiteral(": not a puzzle: ") + reason});
        // Without --grid the batch companion writes one line for the puzzle it ran and nothing for
        // the refused text.
        QCOMPARE(batchOut.count(u'\n'), puzzleAfter ? 1 : 0);

        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(input);
        // `out` lives to the end of the round, so it has to be closed here for its bytes to be in
        // the file before readPuzzle() reads it.
        out.close();
        QString error;
        QStringList notes;
        const auto cells = commandline::readPuzzle(file, &error, &notes);
        const QString source = u'\'' + file + u'\'';
        if (puzzleAfter) {
            QVERIFY2(cells, qPrintable(error));
            // The reason is the same in both rounds. It is a note when a puzzle was found later,
            // and it becomes part of the error when there was none.
            QCOMPARE(notes, QStringList{source + QStringLiteral(", ") + line +
                                        QStringLiteral(": not a puzzle: ") + reason});
        } else {
            QVERIFY(!cells);
            QCOMPARE(error, source + QStringLiteral(" holds no puzzle at ") + said);
        }
    }
}

void TestProgram::standardInputGivesItsFirstPuzzleWithoutWaiting_data()
{
    QTest::addColumn<QByteArray>("written"); // into a pipe that stays open
    QTest::addColumn<QString>("note");       // what is said besides the puzzle
    const QByteArray line = workedexample::puzzle.toLatin1() + '\n';
    QTest::newRow("one puzzle") << line << QString();
    QTest::newRow("a comment first") << "# today's\n" + line << QString();
    QTest::newRow("a second one already come")
        << line + line
        << QStringLiteral("standard input holds more puzzles; the window opens "
                          "the first, from line 1 (-n N opens the Nth)");
    // "12" has no line break yet and could still grow into anything, so it must not be announced
    // as a further puzzle.
    QTest::newRow("text after it, no puzzle yet") << line + "12" << QString();
}

// `vakkenwerk -` takes the first puzzle as soon as it is complete, while the
// pipe that gave it stays open, and says that more follow only when one had
// already come. The pipe does not block: a read that waited for more would
// fail here at once rather than hang.
void TestProgram::standardInputGivesItsFirstPuzzleWithoutWaiting()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, note);
    int ends[2];
    QVERIFY(::pipe(ends) == 0);
    // Nobody reads the pipe yet, so the bytes must fit into its buffer. The longest row is two
    // puzzle lines of 82 bytes, 164 in all, which is far below what a pipe holds.
    QCOMPARE(::write(ends[1], written.constData(), size_t(written.size())),
             ssize_t(written.size()));
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    // Keeps the test's own standard input under another number, so that it can be put back after
    // the call.
    const int savedInput = ::dup(STDIN_FILENO);
    ::dup2(ends[0], STDIN_FILENO);
    QString error;
    QStringList notes;
    const auto cells = commandline::readPuzzle(QStringLiteral("-"), &error, &notes);
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    ::close(ends[0]);
    ::close(ends[1]);
    // Checked after standard input is restored and both ends are closed, as a failing check
    // returns at once and would leave later tests reading from this pipe.
    QVERIFY2(cells, qPrintable(error));
    String unused;
    QCOMPARE(*cells,
             qStringList(*board::parsePuzzle(stringView(workedexample::puzzle), false, &unused)));
    QCOMPARE(notes, note.isEmpty() ? QStringList() : QStringList{note});
}

// A device that gives one endless line (/dev/zero) is read no further than
// the line limit, with one sentence.
void TestProgram::endlessLineEndsTheReading()
{
    QString error;
    // /dev/zero gives neither a line break nor an end, so this call returns only because the
    // reading stops at its limit. The error speaks of the length, although the zero bytes are no
    // cells either.
    QVERIFY(!commandline::readPuzzle(QStringLiteral("/dev/zero"), &error));
    QCOMPARE(error, QStringLiteral("'/dev/zero' holds no puzzle at line 1: has more than 81 "
                                   "characters, a puzzle has 81"));
}

void TestProgram::opensTheNthPuzzle_data()
{
    QTest::addColumn<QByteArray>("file");       // the file's bytes, as FILE
    QTest::addColumn<QStringList>("arguments"); // FILE stands for its name
    QTest::addColumn<QString>("result");        // the cells as a line, or "error: ..."
    QTest::addColumn<QString>("err");           // standard error where the window opens
    const QString p = workedexample::puzzle;
    // Has zeros for empty cells and a 4 in r1c1, so it differs from p both in its cells and in its
    // empty marks.
    const QString q = QString(p).replace(u'.', u'0').replace(0, 1, u'4');
    const QString r = withCell(81, u'9');
    const QByteArray three = (p + u'\n' + forms::readableGrid(q) + u'\n' + r + u'\n').toLatin1();
    const QStringList n2{"-n", "2", "FILE"};
    const QString junk = QStringLiteral("12345\n").repeated(1000);
    // clang-format off
    QTest::newRow("-n 1") << three << QStringList{"-n", "1", "FILE"} << p
        << "vakkenwerk: 'FILE' holds more puzzles; the window opens the first, from line 1 (-n N opens the Nth).\n";
    // The grid is written with zeros, but the cells come back empty, so the expected line has
    // dots. The note gives both the puzzle's number and its line.
    QTest::newRow("-n 2, a grid") << three << n2 << QString(q).replace(u'0', u'.')
        << "vakkenwerk: 'FILE' holds more puzzles; the window opens puzzle 2, from line 2.\n";
    // No note is expected, since nothing follows the third puzzle.
    QTest::newRow("--number 3, the last") << three << QStringList{"--number", "3", "FILE"} << r << "";
    QTest::newRow("--number=3") << three << QStringList{"--number=3", "FILE"} << r << "";
    QTest::newRow("after the file") << three << QStringList{"FILE", "-n", "3"} << r << "";
    QTest::newRow("-n 4 of 3") << three << QStringList{"-n", "4", "FILE"} << "error: vakkenwerk: 'FILE' holds 3 puzzles; there is no puzzle 4.\n" << "";
    QTest::newRow("-n 2 of 1") << (p + u'\n').toLatin1() << n2 << "error: vakkenwerk: 'FILE' holds 1 puzzle; there is no puzzle 2.\n" << "";
    QTest::newRow("-n 2 of none") << QByteArray("hello\n") << n2
        << "error: vakkenwerk: 'FILE' holds no puzzle at line 1: text, not cells ('hello'); comment lines start with #.\n" << "";
    QTest::newRow("text between them is named") << (p + "\nhello\n" + p + '\n').toLatin1() << n2 << p
        << "vakkenwerk: 'FILE', line 2: not a puzzle: text, not cells ('hello'); comment lines start with #.\n";
    QTest::newRow("a thousand lines without one after the first") << (p + u'\n' + junk + p + u'\n').toLatin1() << n2
        << "error: vakkenwerk: 'FILE' holds 1 puzzle up to line 1001, where the reading stops after 1000 lines that are not puzzles; line 2: has 5 cells, a grid row has 9 and a puzzle line 81.\n" << "";
    QTest::newRow("a line too long after the first") << (p + u'\n').toLatin1() + QByteArray(70 * 1024, '.') + '\n' + p.toLatin1() << n2
        << "error: vakkenwerk: 'FILE' holds 1 puzzle before line 2, where the reading stops: has more than 81 characters, a puzzle has 81.\n" << "";
    // A null file, as the argument is the puzzle itself. It counts as puzzle 1, so -n 1 in a later
    // row is accepted and -n 2 is not.
    QTest::newRow("a puzzle line has one") << QByteArray() << QStringList{"-n", "2", p}
        << "error: vakkenwerk: the argument is one puzzle line; there is no puzzle 2.\n" << "";
    QTest::newRow("a puzzle line, -n 1") << QByteArray() << QStringList{"-n", "1", p} << p << "";
    QTest::newRow("-n without PUZZLE") << QByteArray() << QStringList{"-n", "2"}
        << "error: vakkenwerk: -n 2 needs a PUZZLE: a file, or - for standard input.\n" << "";
    QTest::newRow("-n 0") << three << QStringList{"-n", "0", "FILE"} << "error: vakkenwerk: -n takes a number from 1 up, not '0'.\n" << "";
    QTest::newRow("-n two") << three << QStringList{"--number=two", "FILE"} << "error: vakkenwerk: -n takes a number from 1 up, not 'two'.\n" << "";
    QTest::newRow("-n without its value") << three << QStringList{"FILE", "-n"} << "error: vakkenwerk: missing value after '-n' (try --help).\n" << "";
    // A number after the file is refused as a second PUZZLE and is not taken for the puzzle's
    // number.
    QTest::newRow("the old way, a number after the file") << three << QStringList{"FILE", "2"}
        << "error: vakkenwerk: unexpected argument '2' (one PUZZLE at most; -n N opens a file's Nth puzzle).\n" << "";
    // clang-format on
}

// `vakkenwerk -n N FILE` opens the file's Nth puzzle, whatever its form and
// whatever comes between; one that is not there is a sentence saying how many
// the file holds, and exit status 2.
void TestProgram::opensTheNthPuzzle()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, arguments);
    QFETCH(QString, result);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("puzzles.txt"));
    if (!file.isNull()) {
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    // The file is written under a name known just now, so FILE is replaced in the arguments and in
    // both expected texts; replacing it in one place alone would make the messages differ.
    arguments.replaceInStrings(QStringLiteral("FILE"), name);
    result.replace(QStringLiteral("FILE"), name);
    err.replace(QStringLiteral("FILE"), name);
    StandardStreamsTaken standard;
    const auto read = readCommandLine(arguments);
    const QString said = QString::fromLocal8Bit(standard.error());
    // What was said has been copied out, and the streams are given back before the checks, as Qt
    // Test reports a failure on standard output by default.
    standard.release();
    if (result.startsWith(QStringLiteral("error: "))) {
        QVERIFY(std::holds_alternative<int>(read));
        // An accepted command line gives a Start, so the int here means that the program ends
        // before a window is opened.
        QCOMPARE(std::get<int>(read), 2);
        QCOMPARE(said, result.mid(7));
        return;
    }
    QVERIFY2(std::holds_alternative<commandline::Start>(read), qPrintable(said));
    // A reference into `read`, which is not changed or destroyed before the comparisons are done.
    const auto &givens = std::get<commandline::Start>(read).givens;
    QVERIFY(givens);
    QCOMPARE(givens->join(u'|'), fixtureCells(result)->join(u'|'));
    QCOMPARE(said, err);
}

void TestProgram::readsSpreadsheetGridsInBothPrograms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("puzzle"); // what it holds, as a line
    QTest::addColumn<int>("line");       // where the puzzle is said to start
    const QString p = workedexample::puzzle;
    // A puzzle whose third row is empty: a row of separators alone.
    const QString emptyRow = p.left(18) + QString(9, u'.') + p.mid(27);
    // One field per cell, an empty cell an empty string, so joining with commas gives 81 fields
    // and 80 commas.
    QStringList row81;
    for (const QChar c : p)
        row81 << (c == u'.' ? QString() : QString(c));
    // clang-format off
    QTest::newRow("comma-separated") << forms::separatedGrid(p, u',') << p << 1;
    QTest::newRow("tab-separated") << forms::separatedGrid(p, u'\t') << p << 1;
    QTest::newRow("semicolons, fields in quotes") << forms::separatedGrid(p, u';', QStringLiteral("\"")) << p << 1;
    QTest::newRow("commas, CR LF, 0 empty") << forms::separatedGrid(QString(p).replace(u'.', u'0'), u',').replace(u'\n', QStringLiteral("\r\n")) << p << 1;
    QTest::newRow("spaces after the commas") << forms::separatedGrid(p, u',').replace(u',', QStringLiteral(", ")) << p << 1;
    QTest::newRow("an empty row of commas") << forms::separatedGrid(emptyRow, u',') << emptyRow << 1;
    QTest::newRow("an empty row of tabs") << forms::separatedGrid(emptyRow, u'\t') << emptyRow << 1;
    QTest::newRow("after a comment") << "# as a spreadsheet has it\n" + forms::separatedGrid(p, u',') << p << 2;
    QTest::newRow("one row of 81 fields") << row81.join(u',') + u'\n' << p << 1;
    // clang-format on
}

// Grids as spreadsheets save them, between tabs or commas (semicolons where
// the comma is the decimal mark), an empty cell an empty field, are read by
// the batch companion and by the program's PUZZLE file alike, as the puzzle
// line they hold is.
void TestProgram::readsSpreadsheetGridsInBothPrograms()
{
    QFETCH(QString, text);
    QFETCH(QString, puzzle);
    QFETCH(int, line);
    QString asLine, out, err, unused;
    // Runs the plain puzzle line first and keeps its output as the expected one, so this test
    // needs no copy of the solved grid.
    QCOMPARE(runInProcess({QStringLiteral("--grid")}, (puzzle + u'\n').toUtf8(), &asLine, &unused),
             0);
    asLine.replace(QStringLiteral("# line 1: "), QStringLiteral("# line %1: ").arg(line));
    QCOMPARE(runInProcess({QStringLiteral("--grid")}, text.toUtf8(), &out, &err), 0);
    QCOMPARE(out, asLine);
    // One line on standard error, the summary with a single puzzle read, shows that no row of the
    // grid was reported as bad or read as a puzzle of its own.
    QVERIFY2(err.count(u'\n') == 1 && err.startsWith(u"puzzles read: 1,"), qPrintable(err));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("grid.csv"));
    QFile written(file);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(text.toUtf8());
    // `written` lives to the end of the test, so it is closed here to get its bytes into the file
    // before they are read back.
    written.close();
    QString error;
    QStringList notes;
    const auto cells = commandline::readPuzzle(file, &error, &notes);
    QVERIFY2(cells, qPrintable(error));
    QCOMPARE(cells->join(u'|'), fixtureCells(puzzle)->join(u'|'));
    QCOMPARE(notes, QStringList());
}

void TestProgram::messagesQuoteNoControlCharacter_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // FILE: a file holding `text`
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("quoted"); // as the message has it
    const QString window = QStringLiteral(VAKKENWERK_PROGRAM);
    const QString batch = QStringLiteral(VAKKENWERK_BATCH);
    // Control characters of several kinds, among them a zero byte in the middle and the bytes 302
    // 233 (octal), which are UTF-8 for U+009B, a control character above the ASCII range.
    constexpr char written[] = "hello \033]0;pwned\007 \033[2J world \0 \177 \302\233 end\n";
    // The length is given because of the zero byte, at which a length counted from the text would
    // stop; 1 is taken off for the terminator that sizeof includes.
    const QByteArray attack(written, sizeof written - 1);
    const QString shown = QStringLiteral(
        "'hello \\u001b]0;pwned\\u0007 \\u001b[2J world \\u0000 \\u007f \\u009b end'");
    const QByteArray puzzle = workedexample::puzzle.toLatin1() + '\n';
    const QString name = QStringLiteral("x\033[2J\a.txt");
    const QString nameShown = QStringLiteral("'x\\u001b[2J\\u0007.txt'");
    // clang-format off
    for (const QString &program : {window, batch}) {
        const QString tag = program == window ? QStringLiteral("window: ") : QStringLiteral("batch: ");
        QTest::newRow(qPrintable(tag + "a file's text")) << program << QStringList{"FILE"} << attack << shown;
        QTest::newRow(qPrintable(tag + "a file's text before a puzzle")) << program << QStringList{"FILE"} << attack + puzzle << shown;
        // The message shortens this text, so the row asks just for an escaped character in it and
        // leaves the place of the cut open.
        QTest::newRow(qPrintable(tag + "a long text cut short")) << program << QStringList{"FILE"} << attack.repeated(3) << QStringLiteral("\\u001b");
        QTest::newRow(qPrintable(tag + "a cell")) << program << QStringList{"FILE"} << withCell(5, u'\033').toLatin1() + '\n' << QStringLiteral("character 5: '\\u001b' is not a cell");
        QTest::newRow(qPrintable(tag + "a missing file's name")) << program << QStringList{name} << QByteArray() << nameShown;
        // The quoted name has no dashes, as in the messages for other unknown options.
        QTest::newRow(qPrintable(tag + "an option")) << program << QStringList{"--\033[2J"} << QByteArray() << QStringLiteral("'\\u001b[2J'");
    }
    QTest::newRow("window: a second argument") << window << QStringList{"FILE", "\033[2J"} << puzzle << QStringLiteral("'\\u001b[2J'");
    QTest::newRow("window: -n's value") << window << QStringList{"-n", "\033[2J", "FILE"} << puzzle << QStringLiteral("'\\u001b[2J'");
    QTest::newRow("batch: --jobs's value") << batch << QStringList{"--jobs", "\033[2J"} << QByteArray() << QStringLiteral("'\\u001b[2J'");
    // clang-format on
}

// What either program says on standard error holds no control character but
// its line breaks, whatever the input, its file names or the arguments hold:
// a file cannot set the terminal's title or clear its screen. Each is given
// as its code, as a cell that is none is ("'\u0000' is not a cell").
void TestProgram::messagesQuoteNoControlCharacter()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, text);
    QFETCH(QString, quoted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("puzzles.txt"));
    QFile written(file);
    // The file is made in every row, though rows without FILE in their arguments do not name it.
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(text);
    written.close();
    arguments.replaceInStrings(QStringLiteral("FILE"), file);
    const QString current = QDir::currentPath();
    // The missing file's name is relative, so the run takes place in the temporary folder, where
    // no file of that name exists.
    QVERIFY(QDir::setCurrent(dir.path()));
    const Run result = runHere(program, arguments, {});
    // Moved back before the checks below, since a failing one returns from here and the folder is
    // then deleted.
    QVERIFY(QDir::setCurrent(current));
    QVERIFY2(result.err.contains(quoted), qPrintable(result.err));
    for (const QChar c : result.err) {
        // Other_Control is Unicode's category for U+0000 to U+001F and U+007F to U+009F, so the
        // upper range is covered too. The line break is let through, as it ends each message.
        const bool control = c.category() == QChar::Other_Control && c != u'\n';
        QVERIFY2(!control, qPrintable(QStringLiteral("U+%1 in: %2")
                                          .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                          .arg(QString(result.err).toHtmlEscaped())));
    }
}

// The cells column is compared with the window's cells and is also typed into a second window, so
// it has dots for empty cells whatever mark the argument used.
void TestProgram::opensWindowWithPuzzle_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cells");
    const QString dots(81, u'.');
    // clang-format off
    QTest::newRow("no puzzle") << QStringList() << dots;
    QTest::newRow("puzzle") << QStringList{workedexample::puzzle} << workedexample::puzzle;
    QTest::newRow("puzzle after Qt's options") << QStringList{"-platform", "offscreen", "-reverse", workedexample::puzzle} << workedexample::puzzle;
    QTest::newRow("empty puzzle") << QStringList{QString(81, u'0')} << dots;
    QTest::newRow("contradicting puzzle") << QStringList{withCell(1, u'3')} << withCell(1, u'3');
    // A puzzle line may begin with '-', an empty cell, as it may with '.'.
    QTest::newRow("empty puzzle of dashes") << QStringList{QString(81, u'-')} << dots;
    // If the worked example begins with an empty cell or not, its dashes must all be read as empty
    // cells and come back as dots.
    QTest::newRow("puzzle beginning with a dash") << QStringList{QString(workedexample::puzzle).replace(u'.', u'-')} << workedexample::puzzle;
    QTest::newRow("dashes after Qt's options") << QStringList{"-platform", "offscreen", QString(workedexample::puzzle).replace(u'.', u'-')} << workedexample::puzzle;
    // After -- words are no longer options, and the line must be read as the puzzle all the same.
    QTest::newRow("dashes after --") << QStringList{"--", QString(workedexample::puzzle).replace(u'.', u'-')} << workedexample::puzzle;
    // clang-format on
}

// What main() does after the QApplication exists, with the command line given:
// the cells hold the givens, and the window is otherwise the one a plain start
// opens.
void TestProgram::opensWindowWithPuzzle()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, cells);
    const QString dots(81, u'.');
    const auto start = readCommandLine(arguments);
    // Needed before std::get below, and it shows that none of these command lines ends the program
    // early, the contradicting puzzle included.
    QVERIFY(std::holds_alternative<commandline::Start>(start));

    Thoofdblad window;
    commandline::open(window, std::get<commandline::Start>(start));
    QVERIFY(qtOf(window).isVisible());
    QCOMPARE(cellsText(window), cells);

    // A window shown without any command line, as the measure for everything a puzzle must not
    // change: done flags, candidates and the focus on cell 1.
    Thoofdblad plain;
    qtOf(plain).show();
    // Taken before the start button is clicked, while the givens are in place and nothing has been
    // worked out from them.
    QCOMPARE(doneFlagsText(window), doneFlagsText(plain));
    QCOMPARE(candidatesText(window), candidatesText(plain));
    QVERIFY(inputsEnabled(window));
    QCOMPARE(qtOf(plain).focusWidget(), cell(plain, 1));
    QCOMPARE(qtOf(window).focusWidget(), cell(window, 1));

    // And it runs as if the puzzle had been typed, contradictions and all.
    qtOf(window.startknop)->click();
    Thoofdblad typed;
    // Types the same cells into a fresh window. Its state after the click must equal that of the
    // window filled from the command line.
    QVERIFY(enter(typed, cells));
    qtOf(typed.startknop)->click();
    QCOMPARE(snapshot(window), snapshot(typed));
    // The solution is known for the worked example; for the empty and the contradicting puzzle the
    // comparison with the typed window has to do.
    if (cells == workedexample::puzzle)
        QCOMPARE(cellsText(window), workedexample::solution);
}

// The givens are typed: each passes the cells' key filter, so a character the
// filter refuses never reaches a cell.
void TestProgram::givensPassTheKeyFilter()
{
    Thoofdblad window;
    // 81 empty strings, one per cell; three of them are filled below, one with a digit the filter
    // accepts and two with characters it refuses.
    QStringList givens(81);
    givens[0] = QStringLiteral("7");
    givens[1] = QStringLiteral("x");
    givens[2] = QStringLiteral("0");
    commandline::typeGivens(window, givens);
    // Just the 7 arrives; x and 0 leave their cells empty, so 1 + 80 characters are expected.
    QCOMPARE(cellsText(window), QStringLiteral("7") + QString(80, u'.'));
}

// An empty `asked` means that QT_QPA_PLATFORM must come out as it went in.
void TestProgram::x11IsPreferredWhereWaylandOffersItToo_data()
{
    // The environment and command line the program starts with, and the
    // platform it then asks Qt for ("" where it leaves Qt's own choice).
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("asked");
    const QStringList none;
    // clang-format off
    QTest::newRow("both offered") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << none << QByteArray("xcb;wayland");
    QTest::newRow("X11 only") << QByteArray() << QByteArray(":0") << QByteArray() << none << QByteArray();
    QTest::newRow("Wayland only") << QByteArray() << QByteArray() << QByteArray("wayland-0") << none << QByteArray();
    QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray() << none << QByteArray();
    // A platform already chosen in the environment is kept, even with both displays on offer.
    QTest::newRow("both, Wayland asked for") << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << none << QByteArray("wayland");
    // The command line has named a platform, so the variable stays empty and no preference for X11
    // is put into it.
    QTest::newRow("both, -platform given") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QStringList{"-platform", "wayland"} << QByteArray();
    QTest::newRow("both, --platform given") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QStringList{"--platform", "wayland"} << QByteArray();
    QTest::newRow("both, --platform= given") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QStringList{"--platform=wayland"} << QByteArray();
    // Options that do not name a platform leave the preference in force.
    QTest::newRow("both, other arguments") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QStringList{"-style", "fusion"} << QByteArray("xcb;wayland");
    // clang-format on
}

void TestProgram::x11IsPreferredWhereWaylandOffersItToo()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, asked);
    const QByteArray names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i)
        saved[i] = qgetenv(names[i]);
    // Runs however the test function is left, also when a check fails and returns early, so the
    // changed variables do not reach later rows or tests.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 3; ++i)
            qputenv(names[i], saved[i]);
    });
    // An empty value is set as an empty variable and not removed, and the rows count on that being
    // the same as not offered.
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("DISPLAY", display);
    qputenv("WAYLAND_DISPLAY", wayland);

    const auto read = readCommandLine(arguments);
    QVERIFY(std::holds_alternative<commandline::Start>(read));
    // Gets the platform read from the command line, since the environment alone could not tell it
    // that the user had named one.
    choosePlatform(std::get<commandline::Start>(read).platform);
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), asked.isEmpty() ? platform : asked);
}

// The .moc file included after this holds the meta-object code for TestProgram. A class with
// Q_OBJECT in a .cpp file needs that include, and Qt Test finds the slots through it.
VAKKENWERK_TEST_MAIN(TestProgram)
#include "tst_program.moc"
