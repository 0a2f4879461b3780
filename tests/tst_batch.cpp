// The batch companion: reading puzzles in their forms, the whole program on a
// few of them, its explanation of the runs and its worker processes.

#include "batchinprocess.h"
#include "board/board.h"
#include "board/boardio.h"
#include "board/linereader.h"
#include "board/puzzlereader.h"
#include "readpuzzles.h"
#include "testboard.h"
#include "testdata.h"
#include "testmain.h"
#include "tools/batch.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <QHash>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class TestBatch : public QObject
{
    Q_OBJECT

private slots:
    void parsesPuzzleLines_data();
    void parsesPuzzleLines();
    void readsPuzzleForms_data();
    void readsPuzzleForms();
    void runsPuzzlesAndReportsBadLines();
    void mixedInputGivesWhatLinesGive();
    void explainsTheWorkedExample();
    void explanationFollowsTheRunsWrites();
    void gridIsForAPerson();
    void noSolutionIsTold();
    void byteOrderMarksBeginNoPuzzle();
    void pastedTextIsReportedAndInputsComeBack();
    void readsLinesWithBoundedMemory_data();
    void readsLinesWithBoundedMemory();
    void commandLine_data();
    void commandLine();
    void messagesNameTheProgramAsItsCommandLineDoes();
    void helpSaysWhatTheProgramDoes();
    void closedStreamIsReported_data();
    void closedStreamIsReported();
    void inputOrOutputFailureIsAnError_data();
    void inputOrOutputFailureIsAnError();
    void longLineIsRejectedWithoutBeingKept();
    void pastedLineIsCountedInCharacters();
    void failedOutputStopsTheRun_data();
    void failedOutputStopsTheRun();
    void killedWorkerIsCounted();
    void stopSignalEndsTheRunCleanly_data();
    void stopSignalEndsTheRunCleanly();
    void fromGoesOnWhereTheOutputStopped_data();
    void fromGoesOnWhereTheOutputStopped();
    void readAheadIsBoundedOnAPipe();
    void memoryIsBoundedThroughAPipe();
    void killedWorkersAreReplaced_data();
    void killedWorkersAreReplaced();
    void quietWorkerIsNamed_data();
    void quietWorkerIsNamed();
    void malformedRecordEndsItsWorker_data();
    void malformedRecordEndsItsWorker();
    void workerThatDoesNotEndIsEnded();
    void fifoWithoutWriterHoldsNothingBack_data();
    void fifoWithoutWriterHoldsNothingBack();
    void filesAreReadAsTheirConcatenation();
    void terminalIsToldWhereInputComesFrom();
    void shownWindowGivesTheSameOutput_data();
    void shownWindowGivesTheSameOutput();
};

namespace {

// An output device that takes `room` bytes and then fails, as a full disk or
// a pipe whose reader has gone does; `onWrite` is called at each write.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    QByteArray written;
    std::function<void()> onWrite;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (onWrite)
            onWrite();
        const qint64 put = std::min(size, m_room - written.size());
        if (put <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        written.append(data, put);
        return put;
    }

private:
    qint64 m_room;
};

// The same as a process of its own: for what only a process shows (main()'s
// exit status, its peak memory).
int runBatchProcess(const QStringList &arguments, const QByteArray &input, QString *out,
                    QString *err)
{
    QProcess process;
    process.start(QStringLiteral(VAKKENWERK_BATCH), arguments);
    if (!process.waitForStarted())
        return -1;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(900000)) // a thousand boards under the sanitizers
        return -1;
    *out = QString::fromUtf8(process.readAllStandardOutput());
    *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int runBatch(const QStringList &arguments, const QByteArray &input, QString *out, QString *err)
{
    return runInProcess(arguments, input, out, err);
}

// Standard error without the summary's timing and memory, which differ from
// run to run.
QString withoutFigures(QString err)
{
    return err.remove(QRegularExpression(QStringLiteral(", median solve run: .*")));
}

// The soak slice's boards (kind, board), or those of another file of the test
// data.
QList<QStringList> testBoards(const QString &file)
{
    QList<QStringList> boards;
    QFile data(QStringLiteral(VAKKENWERK_TEST_DATA "/") + file);
    if (!data.open(QIODevice::ReadOnly | QIODevice::Text))
        return boards;
    while (!data.atEnd()) {
        const QStringList fields = QString::fromUtf8(data.readLine().trimmed()).split(u',');
        if (fields.size() >= 2 && !fields[1].isEmpty())
            boards << QStringList{fields[0], fields[1]};
    }
    return boards;
}

// The peak memory in KiB that the companion's summary gives, or -1.
qint64 peakMemory(const QString &err)
{
    const auto match = QRegularExpression(QStringLiteral("peak memory: (\\d+) KiB")).match(err);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

void TestBatch::parsesPuzzleLines_data()
{
    // clang-format off
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("cells"); // joined with '|', or "error: ..."
    const QString dots(81, u'.');
    QTest::newRow("empty marks") << QString(27, u'.') + QString(27, u'0') + QString(27, u'-') << false << QString(80, u'|');
    QTest::newRow("givens") << QStringLiteral("12") + dots.mid(2) << false << QStringLiteral("1|2") + QString(79, u'|');
    QTest::newRow("too short") << dots.left(80) << false << "error: has 80 characters, a puzzle has 81";
    QTest::newRow("too long") << dots + u'.' << false << "error: has 82 characters, a puzzle has 81";
    QTest::newRow("letter") << QStringLiteral("a") + dots.mid(1) << false << "error: character 1: 'a' is not a cell (1–9, or . 0 - for an empty one)";
    QTest::newRow("pasted letter") << QStringLiteral("a") + dots.mid(1) << true << QStringLiteral("a") + QString(80, u'|');
    // Characters as a person sees them: an emoji, a flag (two code points) and
    // a letter with a combining accent are one character each.
    QTest::newRow("emoji counts once") << dots.left(79) + QStringLiteral("\U0001F600") << true << "error: has 80 characters, a puzzle has 81";
    QTest::newRow("emoji shown whole") << dots.left(80) + QStringLiteral("\U0001F600") << false << "error: character 81: '\U0001F600' is not a cell (1–9, or . 0 - for an empty one)";
    QTest::newRow("pasted emoji") << QStringLiteral("\U0001F600") + dots.mid(1) << true << QStringLiteral("\U0001F600") + QString(80, u'|');
    QTest::newRow("pasted flag") << dots.left(80) + QStringLiteral("\U0001F1F3\U0001F1F1") << true << QString(80, u'|') + QStringLiteral("\U0001F1F3\U0001F1F1");
    QTest::newRow("digit with an accent is no digit") << QStringLiteral("1\u0301") + dots.mid(1) << false << QStringLiteral("error: character 1: '1\u0301' is not a cell (1–9, or . 0 - for an empty one)");
    QTest::newRow("control character shown as its code") << dots.left(80) + u'\t' << true << "error: character 81: '\\u0009' is not a cell (1–9, or . 0 - for an empty one)";
    QTest::newRow("blank inside, even pasting") << dots.left(40) + u' ' + dots.mid(41) << true << "error: character 41: ' ' is not a cell (1–9, or . 0 - for an empty one)";
    QTest::newRow("no-break space, even pasting") << dots.left(40) + QChar(0x00A0) + dots.mid(41) << true << QStringLiteral("error: character 41: '\u00A0' is not a cell (1–9, or . 0 - for an empty one)");
    // What can be shown is Unicode 15.0's, the program's own: a character new
    // in it (U+1FAE8) is shown and pasted as any other; an unassigned code
    // point and private use are given as their codes and never pasted.
    QTest::newRow("Unicode 15.0 shown as it is") << dots.left(80) + QStringLiteral("\U0001FAE8") << false << "error: character 81: '\U0001FAE8' is not a cell (1–9, or . 0 - for an empty one)";
    QTest::newRow("pasted Unicode 15.0") << QStringLiteral("\U0001FAE8") + dots.mid(1) << true << QStringLiteral("\U0001FAE8") + QString(80, u'|');
    QTest::newRow("unassigned, even pasting") << dots.left(80) + QChar(0x0378) << true << "error: character 81: '\\u0378' is not a cell (1–9, or . 0 - for an empty one)";
    QTest::newRow("private use, even pasting") << dots.left(80) + QChar(0xE000) << true << "error: character 81: '\\ue000' is not a cell (1–9, or . 0 - for an empty one)";
    // clang-format on
}

void TestBatch::parsesPuzzleLines()
{
    QFETCH(QString, line);
    QFETCH(bool, paste);
    QFETCH(QString, cells);
    String error;
    const auto parsed = board::parsePuzzle(stringView(line), paste, &error);
    QCOMPARE(parsed ? qStringList(*parsed).join(u'|') : QStringLiteral("error: ") + qString(error),
             cells);
}

void TestBatch::readsPuzzleForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("read"); // "LINE: cells" or "LINE: error: reason", a line each
    const QString p = workedexample::puzzle;
    const QString s = workedexample::solution;
    const QString readable = forms::readableGrid(p);
    const QString got = QStringLiteral("%1: ") + p + u'\n';
    QString bordered; // "+-------+...", "| . . 3 | ... |"
    const QStringList rows = readable.split(u'\n');
    bordered += QStringLiteral("+-------+-------+-------+\n");
    for (const QString &row : rows) {
        if (row.isEmpty())
            continue;
        bordered += row.startsWith(u'-') ? QStringLiteral("+-------+-------+-------+\n")
                                         : u'|' + row + QStringLiteral(" |\n");
    }
    bordered += QStringLiteral("+-------+-------+-------+\n");
    // clang-format off
    QTest::newRow("line") << p + u'\n' << false << got.arg(1);
    QTest::newRow("line with spaces between the cells") << QStringList(p.split(QString(), Qt::SkipEmptyParts)).join(u' ') + u'\n' << false << got.arg(1);
    QTest::newRow("qqwing's readable grid") << readable << false << got.arg(1);
    QTest::newRow("qqwing's compact grid") << forms::plainGrid(p) << false << got.arg(1);
    QTest::newRow("grid with spaces, 0 empty") << forms::plainGrid(p, u'0', QStringLiteral(" ")) << false << got.arg(1);
    QTest::newRow("grid, _ empty") << forms::plainGrid(p, u'_') << false << got.arg(1);
    QTest::newRow("grid, - empty") << forms::plainGrid(p, u'-') << false << got.arg(1);
    QTest::newRow("grid in a frame of + and |") << bordered << false << got.arg(1);
    QTest::newRow("a row of nine - is nine empty cells") << forms::plainGrid(QString(9, u'.') + s.mid(9), u'-') << false << QStringLiteral("1: ") + QString(9, u'.') + s.mid(9) + u'\n';
    QTest::newRow("comments, blank lines, CR LF") << "# puzzles\r\n\r\n" + p + "\r\n\r\n# and a grid\r\n" + QString(readable).replace(u'\n', QStringLiteral("\r\n")) << false << got.arg(3) + got.arg(6);
    QTest::newRow("a comment inside a grid") << readable.left(23) + "# row 1 above\n" + readable.mid(23) << false << got.arg(1);
    QTest::newRow("grids and lines one after another") << readable + u'\n' + bordered + p + u'\n' + forms::plainGrid(p) << false << got.arg(1) + got.arg(13) + got.arg(26) + got.arg(27);
    QTest::newRow("a border right after a grid closes it") << readable + bordered << false << got.arg(1) + got.arg(13);
    QTest::newRow("grid cut short by a blank line") << readable.left(69) + u'\n' + p << false << QStringLiteral("1: error: a grid of 3 rows, a grid has 9\n") + got.arg(5);
    QTest::newRow("grid cut short by a line") << forms::plainGrid(p).left(10) + p + u'\n' << false << QStringLiteral("1: error: a grid of 1 row, a grid has 9\n") + got.arg(2);
    QTest::newRow("grid cut short by the end") << forms::plainGrid(p).left(80) << false << QStringLiteral("1: error: a grid of 8 rows, a grid has 9\n");
    QTest::newRow("a border and nothing") << QStringLiteral("+-----+\n\n") << false << QStringLiteral("1: error: a grid border with no rows after it\n");
    // A grid with a bad row is refused once, at that row; the rest of its
    // rows are passed over, and what follows them is read afresh.
    const QString typo = QStringLiteral("'o' is not a cell (1–9, or . 0 - _ for an empty one)\n");
    QString typoIn3 = forms::plainGrid(p);
    typoIn3[2 * 10 + 4] = u'o';
    QString typoIn1 = readable;
    typoIn1[5] = u'o';
    QString shortRow = forms::plainGrid(p);
    shortRow.remove(3 * 10 + 2, 1);
    QTest::newRow("a bad cell in a row") << QStringLiteral("1 2 3 4 5 6 7 8 x\n") << false << QStringLiteral("1: error: 'x' is not a cell (1–9, or . 0 - _ for an empty one)\n");
    QTest::newRow("a typo in a grid's 3rd row") << typoIn3 + p << false << "3: error: " + typo + got.arg(10);
    QTest::newRow("a typo in a grid's 1st row") << typoIn1 + u'\n' + p << false << "1: error: " + typo + got.arg(13);
    QTest::newRow("a typo in a framed grid") << bordered.left(26 + 4) + u'o' + bordered.mid(26 + 5) + p << false << "2: error: " + typo + got.arg(14);
    QTest::newRow("a typo in a grid's last row") << forms::plainGrid(p).left(85) + u'o' + forms::plainGrid(p).mid(86) + p << false << "9: error: " + typo + got.arg(10);
    QTest::newRow("a short row in a grid") << shortRow + p << false << QStringLiteral("4: error: a grid row of 8 cells, a row has 9\n") + got.arg(10);
    QString typoShort = forms::plainGrid(p);
    typoShort.replace(4 * 10 + 3, 2, u'o');
    QTest::newRow("a short row with a typo in a grid") << typoShort + p << false << "5: error: " + typo + got.arg(10);
    QTest::newRow("a date before a grid is no row of it") << "2026-12-15\n" + forms::plainGrid(p) << false
        << QStringLiteral("1: error: has 10 cells, a grid row has 9 and a puzzle line 81\n") + got.arg(2);
        QTest::newRow("a blank line ends a refused grid") << typoIn3.left(40) + u'\n' + forms::plainGrid(p) << false << "3: error: " + typo + got.arg(6);
    QTest::newRow("too few cells with bars") << QStringLiteral("1 2 | 3\n") << false << QStringLiteral("1: error: has 3 cells, a grid row has 9 and a puzzle line 81\n");
    QTest::newRow("a line too short") << QStringLiteral("12345\n") + p << false << QStringLiteral("1: error: has 5 cells, a grid row has 9 and a puzzle line 81\n") + got.arg(2);
    QTest::newRow("a line too long") << p + "..\n" << false << QStringLiteral("1: error: has 83 characters, a puzzle has 81\n");
    QTest::newRow("a line with spaces too short") << p.left(40).split(QString(), Qt::SkipEmptyParts).join(u' ') + u'\n' << false << QStringLiteral("1: error: has 40 cells, a puzzle line has 81\n");
    // Words are no cells: said once a line, with the way to keep them.
    QTest::newRow("prose before a grid") << "Puzzle from the web site\n" + readable << false
        << QStringLiteral("1: error: text, not cells ('Puzzle from the web site'); comment lines start with #\n") + got.arg(2);
    QTest::newRow("long prose is cut short") << QStringLiteral("Today's puzzle, from the newspaper of Saturday 12 December\n") << false
        << QStringLiteral("1: error: text, not cells ('Today's puzzle, from the newspaper of S…'); comment lines start with #\n");
    // qqwing --csv, with and without --solution.
    QTest::newRow("qqwing's csv") << QStringLiteral("Puzzle,\n") + p + u',' << false << got.arg(2);
    QTest::newRow("qqwing's csv with solutions") << "Puzzle,Solution,\n" + p + u',' + s + ",\n" + p + u',' + s + ",\n" << false << got.arg(2) + got.arg(3);
    QTest::newRow("a csv row that is no puzzle") << QStringLiteral("12345,\n") << false << QStringLiteral("1: error: first csv field: has 5 characters, a puzzle has 81\n");
    // What the batch companion prints with --grid and --explain reads back.
    QTest::newRow("--grid and --explain output") << "# pass 1: r1c1=1: the only place for 1 in box 1, found by the box check of pass 1\n"
        "# line 1: 3 filled, no solution: r2c7 can hold no digit\n" + qString(board::gridText(fromQStringList(*testboard::fixtureCells(p)))) + "# line 1: 59 filled, solved\n\n" << false << got.arg(3);
    QTest::newRow("# is a comment") << u'#' + p.mid(1) << false << QString();
    QTest::newRow("# is a pasted cell with --paste") << u'#' + p.mid(1) << true << QStringLiteral("1: #") + p.mid(1) + u'\n';
    QTest::newRow("a byte order mark first") << QChar(0xFEFF) + forms::plainGrid(p) << false << got.arg(1);
    QTest::newRow("nothing") << QString() << false << QString();
    // clang-format on
}

void TestBatch::readsPuzzleForms()
{
    QFETCH(QString, text);
    QFETCH(bool, paste);
    QFETCH(QString, read);
    QString got;
    for (const ReadItem &item : readPuzzles(text, paste)) {
        got += QStringLiteral("%1: %2\n")
                   .arg(item.line)
                   .arg(item.cells ? cellsLine(item) : QStringLiteral("error: ") + item.reason);
    }
    QCOMPARE(got, read);
}

void TestBatch::runsPuzzlesAndReportsBadLines()
{
    const QByteArray onlyFive = "5" + QByteArray(80, '.');
    QString output;
    QString err;
    const int status = runBatch(
        {}, workedexample::puzzle.toLatin1() + "\n\n12345\n" + onlyFive + "\n", &output, &err);
    const QStringList out = output.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(status, 1); // one bad line
    QCOMPARE(out.size(), 2);
    QCOMPARE(out[0].size(), 81 + 1 + 81 + 1 + 729);
    QVERIFY(out[0].startsWith(workedexample::solution + u' ' + QString(81, u'1')));
    QVERIFY(out[1].startsWith(QStringLiteral("5") + QString(80, u'.') + u' ' + u'1' +
                              QString(80, u'0')));
    QVERIFY2(err.contains(QStringLiteral("line 3: not a puzzle: has 5 cells")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("puzzles read: 2, run: 2, written: 2, not run: 0, "
                                         "filled completely: 1")),
             qPrintable(err));
}

// Puzzles in every form, mixed, give the output of the same puzzles as lines,
// and the reports name the line where each starts; with worker processes too.
void TestBatch::mixedInputGivesWhatLinesGive()
{
    const QString p = workedexample::puzzle;
    QString clash = p;
    clash[0] = u'8'; // r1c1 and r1c8 hold 8; so do r1c1 and r6c1
    const QString onlyFive = u'5' + QString(80, u'.');
    const QString bad = QStringLiteral("1 2 3 | 4");
    const QString mixed = "# worked example, as qqwing prints it\n" + forms::readableGrid(p) +
                          u'\n' + forms::plainGrid(onlyFive, u'0', QStringLiteral(" ")) + "\n" +
                          bad + "\n\n" + forms::plainGrid(clash, u'_') + p + u'\n';
    const QString lines = p + u'\n' + onlyFive + u'\n' + bad + u'\n' + clash + u'\n' + p + u'\n';

    QString linesOut, linesErr, mixedOut, mixedErr;
    QCOMPARE(runBatch({}, lines.toUtf8(), &linesOut, &linesErr), 1);
    QCOMPARE(runBatch({}, mixed.toUtf8(), &mixedOut, &mixedErr), 1);
    QVERIFY(mixedOut == linesOut);
    QCOMPARE(linesOut.count(u'\n'), 4);
    const QString reports =
        QStringLiteral("line %1: not a puzzle: has 4 cells, a grid row has 9 and a puzzle line 81\n"
                       "line %2: r1c1 and r1c8 both hold 8 in row 1\n"
                       "line %2: r1c1 and r6c1 both hold 8 in column 1\n"
                       "puzzles read: 4, run: 4, written: 4, not run: 0, filled completely: 2, "
                       "contradictory: 1, no solution: 1\n");
    QCOMPARE(withoutFigures(linesErr), reports.arg(3).arg(4));
    QCOMPARE(withoutFigures(mixedErr), reports.arg(24).arg(26));

    // Spread over worker processes two puzzles at a time (so that several
    // workers run some), byte for byte the same: more workers than puzzles too, and
    // with every option that changes the output.
    for (const QStringList &options : {QStringList{"--jobs", "2"}, QStringList{"--jobs", "9"},
                                       QStringList{"--jobs", "3", "--explain", "--grid"}}) {
        const QStringList alone = options.mid(2);
        QString oneOut, oneErr, jobsOut, jobsErr;
        QCOMPARE(runBatch(alone, mixed.toUtf8(), &oneOut, &oneErr), 1);
        QCOMPARE(runInProcess(options, mixed.toUtf8(), &jobsOut, &jobsErr, nullptr, 2), 1);
        QCOMPARE(jobsOut, oneOut);
        QCOMPARE(withoutFigures(jobsErr), withoutFigures(oneErr));
    }

    // Only text that is no puzzle, far more than the workers are read ahead
    // of: worded without a worker, every line of it.
    QByteArray junk;
    for (int i = 0; i < 40; ++i)
        junk += "12345\n";
    QString junkOut, junkErr;
    QCOMPARE(runInProcess({QStringLiteral("--jobs"), QStringLiteral("2")}, junk, &junkOut, &junkErr,
                          nullptr, 1),
             1);
    QCOMPARE(junkErr.count(QStringLiteral(": not a puzzle: ")), 40);
    QVERIFY(junkOut.isEmpty());
}

// The worked example's steps are known: 36 cells hold a digit after the first
// pass, 68 after the second, 81 after the third; nothing more is written.
void TestBatch::explainsTheWorkedExample()
{
    QString out, err;
    QCOMPARE(runBatch({QStringLiteral("--explain")}, workedexample::puzzle.toLatin1() + '\n', &out,
                      &err),
             0);
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.takeLast().startsWith(workedexample::solution + u' '));
    // The verdict ends the explanation.
    QCOMPARE(lines.takeLast(), QStringLiteral("# line 1: 59 filled, solved"));
    // Comments to the reader of puzzles, so that the output reads back.
    for (QString &line : lines) {
        QVERIFY2(line.startsWith(QStringLiteral("# ")), qPrintable(line));
        line.remove(0, 2);
    }
    const QRegularExpression step(QStringLiteral("^pass (\\d+): r(\\d)c(\\d)=(\\d): (its last "
                                                 "candidate, found by the (box|row|column) check|"
                                                 "the only place for \\4 in (box|row|column) "
                                                 "(\\d), found by the \\7 check of pass (\\d+))$"));
    QString cells = workedexample::puzzle;
    int pass = 1;
    int hidden = 0;
    for (const QString &line : std::as_const(lines)) {
        const auto match = step.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        const int linePass = match.captured(1).toInt();
        QVERIFY(linePass >= pass);
        for (; pass < linePass; ++pass) // what the passes before it wrote
            QCOMPARE(cells, pass == 1 ? workedexample::afterPass1 : cells);
        const int n = board::cellNumber(match.captured(2).toInt(), match.captured(3).toInt());
        QCOMPARE(cells[n - 1], u'.');
        cells[n - 1] = match.captured(4)[0];
        if (!match.captured(7).isEmpty()) {
            ++hidden;
            QVERIFY(match.captured(9).toInt() <= linePass);
        }
    }
    QCOMPARE(pass, 3);
    QCOMPARE(cells, workedexample::solution);
    QCOMPARE(lines.size(), 81 - 22);
    QVERIFY(hidden > 0);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^pass 1:"))).size(), 36 - 22);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^pass 2:"))).size(), 68 - 36);
    // A run that leaves cells open says how many, last.
    QCOMPARE(runBatch({QStringLiteral("--explain")}, QByteArray(81, '.') + '\n', &out, &err), 0);
    QCOMPARE(out.section(u'\n', 0, 0), QStringLiteral("# line 1: 0 filled, 81 open"));
    // A puzzle given whole has nothing to explain: its output is the verdict
    // and the state line, with no blank line before them.
    QCOMPARE(runBatch({QStringLiteral("--explain")}, workedexample::solution.toLatin1() + '\n',
                      &out, &err),
             0);
    QVERIFY2(out.startsWith(QStringLiteral("# line 1: 0 filled, solved\n") +
                            workedexample::solution + u' ') &&
                 out.count(u'\n') == 2,
             qPrintable(out));
}

// Over the test data's boards (contradictions and random boards among them),
// --explain names every digit the run writes, in cell, digit and pass, as the
// cells' own change signals count them on a window whose passes the test makes
// itself; and each reason holds there: a last candidate is written by the
// check named, and a hidden single was narrowed to its digit from more
// candidates by the check and pass named.
void TestBatch::explanationFollowsTheRunsWrites()
{
    QList<QStringList> boards;
    for (const QStringList &board : testBoards(QStringLiteral("soak-slice.csv")))
        if (board[0] != u"pasted" && boards.size() < 120)
            boards << board;
    QCOMPARE(boards.size(), 120);
    QByteArray input;
    for (const QStringList &board : std::as_const(boards))
        input += board[1].toLatin1() + '\n';
    QString out, err;
    runBatch({QStringLiteral("--explain")}, input, &out, &err);
    QStringList explained = out.split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : explained)
        if (line.startsWith(QStringLiteral("# ")))
            line.remove(0, 2);

    const QString kinds[] = {QStringLiteral("box"), QStringLiteral("row"),
                             QStringLiteral("column")};
    const QRegularExpression hiddenSingle(QStringLiteral(
        "the only place for \\d in (\\w+) (\\d), found by the \\w+ check of pass (\\d+)$"));
    const auto groupOf = [](int kind, int row, int column) {
        return kind == 0 ? (row - 1) / 3 * 3 + (column - 1) / 3 + 1 : kind == 1 ? row : column;
    };
    Thoofdblad window;
    int written = 0;
    for (const QStringList &board : std::as_const(boards)) {
        QVERIFY(testboard::enter(window, board[1]));
        // The test's own count: pass, check and cell of every change of a
        // cell's text, and the candidates before and after every check.
        int pass = 0;
        int check = 0;
        QStringList writes; // "pass 3: r4c5=6 <check>"
        QList<QMetaObject::Connection> connections;
        for (int n = 1; n <= 81; ++n)
            connections << connect(testboard::cell(window, n), &QLineEdit::textChanged, this,
                                   [&, n](const QString &text) {
                                       writes << QStringLiteral("pass %1: r%2c%3=%4 %5")
                                                     .arg(pass)
                                                     .arg((n - 1) / 9 + 1)
                                                     .arg((n - 1) % 9 + 1)
                                                     .arg(text)
                                                     .arg(check);
                                   });
        QHash<QString, QString> candidatesAround; // "pass/check" -> before, after
        for (pass = 1; pass <= 81; ++pass) {
            const QString before = testboard::snapshot(window);
            window.ingevuldcontrole();
            for (check = 0; check < 3; ++check) {
                const QString from = testboard::candidatesText(window);
                (window.*(check == 0   ? &Thoofdblad::controleuniekpervierkant
                          : check == 1 ? &Thoofdblad::controleuniekperrij
                                       : &Thoofdblad::controleuniekperkolom))();
                candidatesAround.insert(QStringLiteral("%1/%2").arg(pass).arg(check),
                                        from + u' ' + testboard::candidatesText(window));
            }
            if (testboard::snapshot(window) == before)
                break; // and so would every pass after it
        }
        for (const auto &connection : std::as_const(connections))
            disconnect(connection);

        for (const QString &write : std::as_const(writes)) {
            QVERIFY2(!explained.isEmpty(), qPrintable(board[1]));
            const QString line = explained.takeFirst();
            const QString where = write.section(u' ', 0, 2);
            QVERIFY2(
                line.startsWith(where + u':'),
                qPrintable(
                    QStringLiteral("%1: %2, but the run wrote %3").arg(board[1], line, write)));
            const int r = where.section(u'r', 1).left(1).toInt();
            const int c = where.section(u'c', 1).left(1).toInt();
            const int d = where.right(1).toInt();
            const int writer = write.section(u' ', 3).toInt();
            const auto hidden = hiddenSingle.match(line);
            if (hidden.hasMatch()) {
                const int kind =
                    int(std::find(std::begin(kinds), std::end(kinds), hidden.captured(1)) -
                        std::begin(kinds));
                QCOMPARE(groupOf(kind, r, c), hidden.captured(2).toInt());
                const QStringList around =
                    candidatesAround
                        .value(QStringLiteral("%1/%2").arg(hidden.captured(3)).arg(kind))
                        .split(u' ');
                QCOMPARE(around.size(), 2);
                int left[2] = {};
                for (int side = 0; side < 2; ++side)
                    for (int v = 1; v <= 9; ++v)
                        left[side] += around[side][testboard::candidateIndex(r, c, v)] == u'1';
                QVERIFY2(left[0] > 1 && left[1] == 1 &&
                             around[1][testboard::candidateIndex(r, c, d)] == u'1',
                         qPrintable(line));
            } else {
                QCOMPARE(
                    line.section(QStringLiteral(": "), 2),
                    QStringLiteral("its last candidate, found by the %1 check").arg(kinds[writer]));
            }
            ++written;
        }
        // The last line is the verdict: the cells the run filled, and the
        // open cells or "no solution" (whether it is the right one is
        // tst_outcome's matter).
        const int open = int(testboard::cellsText(window).count(u'.'));
        const QString filled =
            QStringLiteral("%1 filled, ").arg(81 - open - (81 - int(board[1].count(u'.'))));
        const QString last = explained.value(0);
        QVERIFY2(
            last.startsWith(QStringLiteral("line ")) &&
                (last.endsWith(
                     QStringLiteral(": ") + filled +
                     (open > 0 ? QStringLiteral("%1 open").arg(open) : QStringLiteral("solved"))) ||
                 last.contains(QStringLiteral(": ") + filled + QStringLiteral("no solution: "))),
            qPrintable(last));
        explained.removeFirst();
        QVERIFY2(!explained.isEmpty() &&
                     explained.takeFirst().startsWith(testboard::cellsText(window) + u' '),
                 qPrintable(board[1]));
    }
    QVERIFY(explained.isEmpty());
    QVERIFY(written > 1000);
}

// --grid: a grid and a verdict a puzzle, for a person.
void TestBatch::gridIsForAPerson()
{
    QString clash = workedexample::puzzle;
    clash[0] = u'3';
    QString out, err;
    QCOMPARE(
        runBatch(
            {QStringLiteral("--grid")},
            (workedexample::puzzle + u'\n' + QString(81, u'.') + u'\n' + clash + u'\n').toLatin1(),
            &out, &err),
        1);
    const QString solution =
        qString(board::gridText(fromQStringList(*testboard::fixtureCells(workedexample::solution))));
    QVERIFY2(out.startsWith(solution + QStringLiteral("# line 1: 59 filled, solved\n\n")),
             qPrintable(out));
    QVERIFY(solution.startsWith(QStringLiteral("1 2 3 | 4 5 6 | 7 8 9\n4 5 6 | 7 8 9 | 1 2 3\n")));
    QCOMPARE(solution.count(u'\n'), 9);
    QVERIFY2(out.contains(QStringLiteral("\n# line 2: 0 filled, 81 open\n\n")), qPrintable(out));
    // Givens that contradict have no solution: the digit that stands twice.
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral(
                 "\n# line 3: \\d+ filled, no solution: 3 stands twice in row 1\n\n$"))),
             qPrintable(out));
    QCOMPARE(out.count(u'\n'), 3 * 11);

    // What it prints, with the explanation, reads back as the grids it shows.
    QCOMPARE(runBatch({QStringLiteral("--grid"), QStringLiteral("--explain")},
                      (workedexample::puzzle + u'\n' + clash + u'\n').toLatin1(), &out, &err),
             1);
    QStringList readBack;
    for (const ReadItem &item : readPuzzles(out))
        readBack << (item.cells ? qString(board::gridText(fromQStringList(*item.cells))) : item.reason);
    QCOMPARE(readBack.size(), 2);
    QCOMPARE(readBack[0], solution);
    QVERIFY2(out.contains(readBack[1]), qPrintable(readBack[1]));
}

// A puzzle spoilt by one wrong given (r1c5 = 7 in a book puzzle) whose run
// leaves a cell without a candidate: the verdict, the explanation's last line
// and the summary say "no solution", and the exit status is 1, with worker
// processes too. A solved puzzle beside it changes nothing of that.
void TestBatch::noSolutionIsTold()
{
    const QByteArray spoilt =
        "531070000600195000098000060800060003400803001700020006060000280000419005000080079\n";
    const QByteArray input = workedexample::puzzle.toLatin1() + '\n' + spoilt;
    for (const QStringList &jobs : {QStringList(), QStringList{"--jobs", "2"}}) {
        QString out, err;
        QCOMPARE(runBatch(QStringList{"--grid", "--explain"} + jobs, input, &out, &err), 1);
        // The verdict, once, after the grid.
        const QString verdict =
            QStringLiteral("\n# line 2: 43 filled, no solution: r2c7 can hold no digit\n");
        QVERIFY2(out.endsWith(verdict + u'\n') && out.count(verdict) == 1, qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("\n# line 1: 59 filled, solved\n")), qPrintable(out));
        QCOMPARE(withoutFigures(err),
                 QStringLiteral("puzzles read: 2, run: 2, written: 2, not run: 0, filled "
                                "completely: 1, contradictory: 0, no solution: 1\n"));
    }
    QString out, err;
    QCOMPARE(runBatch({}, workedexample::puzzle.toLatin1() + '\n', &out, &err), 0);
}

// Files put together (`cat a.txt b.txt`) each with a byte order mark first:
// every line that begins with one is read without it.
void TestBatch::byteOrderMarksBeginNoPuzzle()
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const QByteArray onlyFive = "5" + QByteArray(80, '.');
    QString out;
    QString err;
    QCOMPARE(runBatch({}, mark + workedexample::puzzle.toLatin1() + '\n' + mark + onlyFive + '\n',
                      &out, &err),
             0);
    QCOMPARE(out.count(u'\n'), 2);
    QVERIFY2(!err.contains(QStringLiteral("not a puzzle")), qPrintable(err));
}

void TestBatch::pastedTextIsReportedAndInputsComeBack()
{
    QString out;
    QString err;
    const int status = runBatch({QStringLiteral("--paste")},
                                "5" + QByteArray(76, '.') + "x...\n" + QByteArray(81, 'x') +
                                    "\n", // every cell a text, none a digit
                                &out, &err);
    QCOMPARE(status, 0);
    QVERIFY2(err.contains(QStringLiteral("line 1: report: 'x' is not a valid integer value.")),
             qPrintable(err));
    QVERIFY(!err.contains(QStringLiteral("disabled")));
    QVERIFY2(err.contains(QStringLiteral("filled completely: 0")), qPrintable(err));
}

void TestBatch::readsLinesWithBoundedMemory_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("lines"); // "too long: <kept>" for a line over the limit
    // clang-format off
    QTest::newRow("lines up to the limit") << QByteArray("abcd\nab\n\nxy") << QStringList{"abcd", "ab", "", "xy"};
    QTest::newRow("one byte over")         << QByteArray("abcde\nab\n") << QStringList{"too long: abcd", "ab"};
    QTest::newRow("long last line")        << QByteArray("ab\nabcdefgh") << QStringList{"ab", "too long: abcd"};
    QTest::newRow("nothing")               << QByteArray() << QStringList{};
    // clang-format on
}

void TestBatch::readsLinesWithBoundedMemory()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, lines);
    QBuffer stream(&input);
    QVERIFY(stream.open(QIODevice::ReadOnly));
    DeviceSource source(&stream);
    LineReader reader(source, 4);
    QStringList read;
    std::string line;
    for (LineReader::Result result; (result = reader.next(&line)) != LineReader::Result::End;) {
        QVERIFY(result != LineReader::Result::Failed);
        QVERIFY(line.size() <= 4);
        read << (result == LineReader::Result::TooLong ? "too long: " : "") +
                    QString::fromStdString(line);
    }
    QCOMPARE(read, lines);
}

// Every message names the program as argv[0] names it, from the command line
// to the summary's failure, not as the process that runs the library is named.
void TestBatch::messagesNameTheProgramAsItsCommandLineDoes()
{
    QByteArray nothing;
    QBuffer in(&nothing);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    QBuffer err;
    QVERIFY(err.open(QIODevice::WriteOnly));
    batch::Streams streams;
    streams.in = &in;
    streams.out = &out;
    streams.err = &err;
    const QString missing = QDir(QDir::tempPath()).filePath(QStringLiteral("no-such-puzzles.txt"));
    QCOMPARE(batch::main({QStringLiteral("/usr/games/renamed-batch"), missing}, streams), 3);
    const QString said = QString::fromUtf8(err.data());
    QVERIFY2(said.startsWith(QStringLiteral("renamed-batch: cannot read '%1': ").arg(missing)),
             qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("tst_batch")), qPrintable(said));
}

void TestBatch::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a part of standard output
    QTest::addColumn<QString>("err"); // the whole of standard error, or "*" for any
    QTest::addColumn<bool>("alone");  // and the same from the program as a process of its own
    // clang-format off
    QTest::newRow("help")           << QStringList{"--help"}    << 0 << "--paste" << "" << false;
    QTest::newRow("version")        << QStringList{"--version"} << 0 << "vakkenwerk-batch " VAKKENWERK_PRODUCT_VERSION " (file version " VAKKENWERK_FILE_VERSION ")\n" << "" << false;
    QTest::newRow("unknown option") << QStringList{"--past"}    << 2 << "" << "vakkenwerk-batch: unknown option 'past' (try --help)\n" << true;
    QTest::newRow("missing file")   << QStringList{"missing.txt"} << 3 << "" << "*" << false;
    QTest::newRow("help-all")       << QStringList{"--help-all"} << 2 << "" << "vakkenwerk-batch: unknown option 'help-all' (try --help)\n" << false;
    QTest::newRow("no jobs")        << QStringList{"--jobs", "0"} << 2 << "" << "vakkenwerk-batch: --jobs takes a number from 1 to 64, not '0'\n" << false;
    QTest::newRow("jobs, no number") << QStringList{"--jobs=two"} << 2 << "" << "vakkenwerk-batch: --jobs takes a number from 1 to 64, not 'two'\n" << false;
    // Qt's parser's messages in the form of the program's own.
    QTest::newRow("jobs without a value") << QStringList{"--jobs"} << 2 << "" << "vakkenwerk-batch: missing value after '--jobs' (try --help)\n" << false;
    QTest::newRow("an unknown short option") << QStringList{"-j"} << 2 << "" << "vakkenwerk-batch: unknown option 'j' (try --help)\n" << false;
    QTest::newRow("jobs")           << QStringList{"--jobs", "2"} << 0 << workedexample::solution << "*" << false;
    QTest::newRow("from, no number") << QStringList{"--from", "x"} << 2 << "" << "vakkenwerk-batch: --from takes a line number or FILE:LINE, not 'x'\n" << false;
    QTest::newRow("from line 0")    << QStringList{"--from", "0"} << 2 << "" << "vakkenwerk-batch: --from takes a line number or FILE:LINE, not '0'\n" << false;
    QTest::newRow("from, no file")  << QStringList{"--from", ":3"} << 2 << "" << "vakkenwerk-batch: --from takes a line number or FILE:LINE, not ':3'\n" << false;
    QTest::newRow("from a file not named") << QStringList{"--from", "b.txt:3", "-"} << 2 << "" << "vakkenwerk-batch: --from names 'b.txt', which is not one of the FILEs\n" << false;
    QTest::newRow("from, control characters") << QStringList{"--from", "\x1b[2J"} << 2 << "" << "vakkenwerk-batch: --from takes a line number or FILE:LINE, not '\\u001b[2J'\n" << false;
    QTest::newRow("from a file with a control character") << QStringList{"--from", "b\x07.txt:3", "-"} << 2 << "" << "vakkenwerk-batch: --from names 'b\\u0007.txt', which is not one of the FILEs\n" << false;
    QTest::newRow("from standard input's line") << QStringList{"--from", "(standard input):1", "-"} << 0 << workedexample::solution << "*" << false;
    // clang-format on
}

// The command line's answers and complaints, read in this process as the
// program reads them; a process of its own gives the same (its exit status
// is main()'s return, its messages written to its own standard streams).
void TestBatch::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, alone);
    for (const bool process : {false, true}) {
        if (process && !alone)
            break;
        QString gotOut;
        QString gotErr;
        const QByteArray input = workedexample::puzzle.toLatin1() + '\n';
        QCOMPARE(process ? runBatchProcess(arguments, input, &gotOut, &gotErr)
                         : runInProcess(arguments, input, &gotOut, &gotErr),
                 exitCode);
        QVERIFY2(gotOut.contains(out), qPrintable(gotOut));
        // Qt's own warnings about the environment are not the program's messages.
        gotErr.remove(QRegularExpression(QStringLiteral("^QStandardPaths: .*\n"),
                                         QRegularExpression::MultilineOption));
        if (err != u"*")
            QCOMPARE(gotErr, err);
    }
}

// --help offers nothing that does not work as it says.
void TestBatch::helpSaysWhatTheProgramDoes()
{
    QString out;
    QString err;
    QCOMPARE(runInProcess({QStringLiteral("--help")}, {}, &out, &err), 0);
    QVERIFY2(!out.contains(QStringLiteral("--help-all")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("any other printable character but a space")),
             qPrintable(out));
    // What --explain's words mean: the checks of a pass, the boxes' numbers,
    // and why a hidden single may be written a pass later.
    const QString simplified = out.simplified();
    for (const char *said : {"then makes the box check (boxes 1-9 in reading order",
                             "in the next pass", "no solution"})
        QVERIFY2(simplified.contains(QLatin1String(said)), said);
}

void TestBatch::closedStreamIsReported_data()
{
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("alone"); // the program started so too, not only its library told so
    // clang-format off
    QTest::newRow("input closed")          << "<&-" << QStringList{}          << "vakkenwerk-batch: cannot read standard input: standard input is closed\n" << true;
    QTest::newRow("output closed")         << ">&-" << QStringList{}          << "vakkenwerk-batch: cannot write standard output: standard output is closed\n" << true;
    QTest::newRow("both closed")           << "<&- >&-" << QStringList{}      << "vakkenwerk-batch: cannot read standard input: standard input is closed\n" << false;
    QTest::newRow("output closed, --help") << ">&-" << QStringList{"--help"}  << "vakkenwerk-batch: cannot write standard output: standard output is closed\n" << false;
    // clang-format on
}

// Started with a standard stream closed, the program says so, rather than
// naming the failure of whatever file took the stream's number. The library,
// told which streams the program found closed, says so in this process; the
// program started with them closed finds them.
void TestBatch::closedStreamIsReported()
{
    QFETCH(QString, redirection);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(bool, alone);
    cli::ClosedStreams closed;
    closed.input = redirection.contains(QStringLiteral("<&-"));
    closed.output = redirection.contains(QStringLiteral(">&-"));
    QString out, err;
    QCOMPARE(runInProcess(arguments, workedexample::puzzle.toLatin1() + '\n', &out, &err, nullptr,
                          0, closed),
             3);
    QCOMPARE(err, message);
    QCOMPARE(out, QString());
    if (!alone)
        return;
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"),
                              QStringLiteral("exec \"$0\" \"$@\" ") + redirection,
                              QStringLiteral(VAKKENWERK_BATCH)} +
                      arguments);
    QVERIFY(process.waitForStarted());
    process.write(workedexample::puzzle.toLatin1() + '\n');
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));
    err = QString::fromUtf8(process.readAllStandardError());
    err.remove(QRegularExpression(QStringLiteral("^QStandardPaths: .*\n"),
                                  QRegularExpression::MultilineOption));
    QCOMPARE(err, message);
    QCOMPARE(process.exitCode(), 3);
}

void TestBatch::inputOrOutputFailureIsAnError_data()
{
    QTest::addColumn<QString>("inputFile"); // empty: the worked example
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QString>("message"); // after the program's name
    // clang-format off
    QTest::newRow("output to a full device") << "" << "/dev/full" << ": cannot write standard output: No space left on device\n";
    QTest::newRow("input a directory")       << "/" << ""         << ": cannot read standard input: Is a directory\n";
    // clang-format on
}

namespace {

// The worked example on standard input, and standard output and error kept,
// all in memory, as the batch companion's streams.
struct WorkedExampleStreams
{
    QByteArray in = workedexample::puzzle.toLatin1() + '\n';
    QBuffer input{&in};
    QBuffer output;
    QBuffer errors;
    batch::Streams streams;
    bool opened = false;

    WorkedExampleStreams()
    {
        opened = input.open(QIODevice::ReadOnly) && output.open(QIODevice::WriteOnly) &&
                 errors.open(QIODevice::WriteOnly);
        streams.in = &input;
        streams.out = &output;
        streams.err = &errors;
    }
};

} // namespace

// The program on standard streams that are real files, as its main() makes
// them: the system's failure is said and the exit status is 3.
void TestBatch::inputOrOutputFailureIsAnError()
{
    QFETCH(QString, inputFile);
    QFETCH(QString, outputFile);
    QFETCH(QString, message);
    WorkedExampleStreams memory;
    QVERIFY(memory.opened);
    batch::Streams &streams = memory.streams;
    std::unique_ptr<FileDescriptorDevice> inFile, outFile;
    if (!inputFile.isEmpty()) {
        const int fd = ::open(QFile::encodeName(inputFile).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd != -1);
        inFile = std::make_unique<FileDescriptorDevice>(fd, QIODevice::ReadOnly, true);
        streams.in = inFile.get();
    }
    if (!outputFile.isEmpty()) {
        const int fd = ::open(QFile::encodeName(outputFile).constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(fd != -1);
        outFile = std::make_unique<FileDescriptorDevice>(fd, QIODevice::WriteOnly, true);
        streams.out = outFile.get();
    }
    QCOMPARE(batch::main({QStringLiteral("vakkenwerk-batch")}, streams), 3);
    const QString err = QString::fromUtf8(memory.errors.data());
    QVERIFY2(err.contains(QStringLiteral("vakkenwerk-batch") + message), qPrintable(err));
}

// With --paste, a line is as long as its characters: 81 of the longest emoji
// sequences (a kiss with two skin tones, 35 bytes each in UTF-8) are one
// puzzle, and 82 are none.
void TestBatch::pastedLineIsCountedInCharacters()
{
    const QString kiss = QStringLiteral("\U0001F469\U0001F3FB\u200D\u2764\uFE0F\u200D"
                                        "\U0001F48B\u200D\U0001F468\U0001F3FC");
    QCOMPARE(kiss.toUtf8().size(), 35);
    QString out, err;
    QCOMPARE(
        runInProcess({QStringLiteral("--paste")}, kiss.repeated(81).toUtf8() + '\n', &out, &err),
        0);
    QCOMPARE(out.count(u'\n'), 1);
    QVERIFY2(err.startsWith(QStringLiteral("line 1: report: '\U0001F469")), qPrintable(err));
    QCOMPARE(
        runInProcess({QStringLiteral("--paste")}, kiss.repeated(82).toUtf8() + '\n', &out, &err),
        1);
    QVERIFY2(err.startsWith(QStringLiteral("line 1: not a puzzle: ")) &&
                 !err.contains(QStringLiteral("more than 81")),
             qPrintable(err));
}

// A line of 256 MiB without a newline is rejected without being read into
// memory (peak memory stays near that of a run of one puzzle), and the next
// line is still run.
void TestBatch::longLineIsRejectedWithoutBeingKept()
{
    QString out;
    QString err;
    QCOMPARE(runBatchProcess({}, workedexample::puzzle.toLatin1() + '\n', &out, &err), 0);
    const qint64 baseline = peakMemory(err);
    QVERIFY2(baseline > 0, qPrintable(err));

    QProcess process;
    process.start(QStringLiteral(VAKKENWERK_BATCH), {});
    QVERIFY(process.waitForStarted());
    const QByteArray chunk(1 << 20, '5');
    for (int i = 0; i < 256; ++i) {
        process.write(chunk);
        while (process.bytesToWrite() > 0)
            QVERIFY(process.waitForBytesWritten(60000));
    }
    process.write("\n" + workedexample::puzzle.toLatin1() + '\n');
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));
    err = QString::fromUtf8(process.readAllStandardError());
    out = QString::fromUtf8(process.readAllStandardOutput());

    QCOMPARE(process.exitCode(), 1); // one bad line
    QVERIFY2(err.contains(QStringLiteral(
                 "line 1: not a puzzle: has more than 81 characters, a puzzle has 81")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral(
                 "puzzles read: 1, run: 1, written: 1, not run: 0, filled completely: 1")),
             qPrintable(err));
    QVERIFY(out.startsWith(QStringLiteral("123456789")));
    const qint64 peak = peakMemory(err);
    QVERIFY2(
        peak < baseline + 32 * 1024,
        qPrintable(QStringLiteral("peak %1 KiB, one puzzle alone %2 KiB").arg(peak).arg(baseline)));
}

void TestBatch::failedOutputStopsTheRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("one process") << QStringList{};
    QTest::newRow("two workers") << QStringList{"--jobs", "2"};
}

// When the output fails (a full disk, a reader gone), the run stops at once,
// whatever is left of the input: its workers are ended, it says why, exits 3,
// and the summary counts the puzzles whose output was written, no more.
void TestBatch::failedOutputStopsTheRun()
{
    QFETCH(QStringList, arguments);
    QByteArray puzzles;
    for (int i = 0; i < 3000; ++i)
        puzzles += workedexample::puzzle.toLatin1() + '\n';
    const qint64 lineBytes = 81 + 1 + 81 + 1 + 729 + 1;
    FailingDevice full(40 * lineBytes + 10); // room for forty results and a bit
    QString out, err;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runInProcess(arguments, puzzles, &out, &err, &full), 3);
    QVERIFY2(err.contains(QStringLiteral(": cannot write standard output: No space left on "
                                         "device\n")),
             qPrintable(err));
    const auto counts =
        QRegularExpression(QStringLiteral("puzzles read: (\\d+), run: (\\d+), written: (\\d+),"))
            .match(err);
    QVERIFY2(counts.hasMatch(), qPrintable(err));
    const qint64 whole = full.written.size() / lineBytes;
    QCOMPARE(counts.captured(3).toLongLong(), whole);
    QVERIFY2(whole <= 40, qPrintable(err));
    QVERIFY(counts.captured(2).toLongLong() >= whole);
    QVERIFY(counts.captured(1).toLongLong() >= counts.captured(2).toLongLong());
    // Where the output is complete, as --from takes it.
    QVERIFY2(err.contains(QStringLiteral(": written up to line %1; --from %1 goes on from there\n")
                              .arg(whole + 1)),
             qPrintable(err));
    // 3000 runs take some seconds; the stop does not wait for them.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

// A worker killed in the middle of a run: what it wrote is counted, each
// puzzle it had not finished is named by its line as not run, a new worker
// runs the rest, and the exit status says a worker died.
void TestBatch::killedWorkerIsCounted()
{
    const int count = 120;
    QByteArray puzzles;
    for (int i = 0; i < count; ++i)
        puzzles += workedexample::puzzle.toLatin1() + '\n';
    FailingDevice output(std::numeric_limits<qint64>::max());
    bool killed = false;
    output.onWrite = [&killed]() {
        if (killed)
            return;
        // The first worker of this run: a child of this process started with --worker.
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(::gettid()));
        if (!children.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &pid : children.readAll().split(' ')) {
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid)));
            if (!pid.isEmpty() && command.open(QIODevice::ReadOnly) &&
                command.readAll().contains("--worker")) {
                ::kill(pid.toInt(), SIGKILL);
                killed = true;
                return;
            }
        }
    };
    // Two puzzles a chunk, so that a worker still has puzzles handed to it
    // whenever it is killed before the input is all handed out.
    QString out, err;
    QCOMPARE(runInProcess({QStringLiteral("--jobs"), QStringLiteral("2")}, puzzles, &out, &err,
                          &output, 2),
             batch::workerDied);
    QVERIFY(killed);
    const auto died =
        QRegularExpression(QStringLiteral(": (worker \\d+ died) \\(killed by signal 9")).match(err);
    QVERIFY2(died.hasMatch(), qPrintable(err));
    const auto summary =
        QRegularExpression(
            QStringLiteral("puzzles read: %1, run: (\\d+), written: (\\d+), not run: "
                           "(\\d+),")
                .arg(count))
            .match(err);
    QVERIFY2(summary.hasMatch(), qPrintable(err));
    const QStringList named =
        err.split(u'\n').filter(QStringLiteral(": not run: ") + died.captured(1));
    const int results = int(output.written.count('\n'));
    QCOMPARE(summary.captured(1).toInt(), results);
    QCOMPARE(summary.captured(2).toInt(), results);
    QCOMPARE(summary.captured(3).toInt(), named.size());
    QVERIFY(!named.isEmpty());
    QCOMPARE(results + named.size(), count);
}

namespace {

// A mixed input, a line each: the soak slice's boards (contradicting givens
// among them, no pasted ones) and now and then a line that is no puzzle.
QByteArray mixedLines(int count)
{
    QList<QByteArray> boards;
    for (const QStringList &board : testBoards(QStringLiteral("soak-slice.csv")))
        if (board[0] != u"pasted")
            boards << board[1].toLatin1();
    QByteArray lines;
    for (int i = 1, b = 0; i <= count && !boards.isEmpty(); ++i)
        lines += i % 37 == 0 ? QByteArray("no puzzle here\n") : boards[b++ % boards.size()] + '\n';
    return lines;
}

// What one process gives for `input` (the test's own, in this process):
// the exit status, the output and the reports without the summary.
struct WholeRun
{
    int status = -1;
    QString out;
    QString err;
    // The output line of each puzzle, by the line it is on (one puzzle a line).
    QMap<int, QString> results;
};

const WholeRun &wholeRun(const QByteArray &input)
{
    static QMap<QByteArray, WholeRun> runs; // the same input again is not run again
    if (runs.contains(input))
        return runs[input];
    WholeRun &whole = runs[input];
    whole.status = runInProcess({}, input, &whole.out, &whole.err);
    whole.err = whole.err.left(whole.err.lastIndexOf(QStringLiteral("puzzles read: ")));
    const QList<QByteArray> lines = input.split('\n');
    const QStringList results = whole.out.split(u'\n', Qt::SkipEmptyParts);
    for (int i = 0, r = 0; i < lines.size() && r < results.size(); ++i)
        if (!lines[i].startsWith("no puzzle"))
            whole.results.insert(i + 1, results[r++]);
    return whole;
}

// The reports without the summary and the lines around it (a stop, where the
// output is complete).
QString reportsOf(QString err)
{
    err = err.left(err.lastIndexOf(QStringLiteral("puzzles read: ")));
    err.remove(QRegularExpression(QStringLiteral("^[^:\n]+: (stopped by|written up to) .*\n"),
                                  QRegularExpression::MultilineOption));
    return err;
}

// The summary's counts: read, run, written, not run.
QList<qint64> summaryCounts(const QString &err)
{
    const auto match =
        QRegularExpression(
            QStringLiteral("puzzles read: (\\d+), run: (\\d+), written: (\\d+), not run: (\\d+),"))
            .match(err);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toLongLong(), match.captured(2).toLongLong(),
            match.captured(3).toLongLong(), match.captured(4).toLongLong()};
}

// The worker processes of a run in this process: its children started with --worker.
QList<pid_t> workerProcesses()
{
    QList<pid_t> workers;
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(::gettid()));
    if (!children.open(QIODevice::ReadOnly))
        return workers;
    for (const QByteArray &pid : children.readAll().split(' ')) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid)));
        if (!pid.trimmed().isEmpty() && command.open(QIODevice::ReadOnly) &&
            command.readAll().contains("--worker"))
            workers << pid.trimmed().toInt();
    }
    return workers;
}

// The batch companion's run in this process on in-memory streams, with the
// options a test sets (the patience, the chunk, the workers' program).
struct PoolRun
{
    QByteArray in;
    QBuffer input{&in};
    QBuffer output;
    QBuffer errors;
    batch::Options options;
    batch::Streams streams;
    QIODevice *out = &output;

    PoolRun(const QByteArray &text, int jobs) : in(text)
    {
        input.open(QIODevice::ReadOnly);
        output.open(QIODevice::WriteOnly);
        errors.open(QIODevice::WriteOnly);
        options.jobs = jobs;
        streams.in = &input;
        streams.err = &errors;
        streams.workerProgram = QStringLiteral(VAKKENWERK_BATCH);
    }
    int run()
    {
        streams.out = out;
        batch::Tally tally = batch::run(options, streams);
        return batch::summarise(tally, &errors);
    }
    QString err() const { return QString::fromUtf8(errors.data()); }
    int results() const { return int(output.data().count('\n')); }
};

// A stand-in for the worker: a shell script in `folder` that runs `body`
// (with $BATCH the real program and $DIR the folder).
QString standInWorker(const QTemporaryDir &folder, const QByteArray &body)
{
    const QString path = folder.filePath(QStringLiteral("worker.sh"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\nBATCH='" VAKKENWERK_BATCH "'\nDIR='" + folder.path().toUtf8() + "'\n" +
                 body + '\n');
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// What a run with workers that died gave, against one process's: its results are the
// whole run's without the puzzles named as not run, and both add up to the input.
void checkAccountedFor(const PoolRun &run, const WholeRun &whole, int dead)
{
    const QString err = run.err();
    QCOMPARE(err.count(QStringLiteral(" puzzle(s) it had not finished are named as not run\n")),
             dead);
    QVERIFY2(!err.contains(QStringLiteral("no worker is left")), qPrintable(err));
    QSet<int> notRun;
    const QRegularExpression named(QStringLiteral("^line (\\d+): not run: worker \\d+ died"),
                                   QRegularExpression::MultilineOption);
    for (auto match = named.globalMatch(err); match.hasNext();)
        notRun.insert(match.next().captured(1).toInt());
    QStringList expected;
    for (auto result = whole.results.begin(); result != whole.results.end(); ++result)
        if (!notRun.contains(result.key()))
            expected << result.value();
    const QStringList got = QString::fromUtf8(run.output.data()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(got.size() + notRun.size(), whole.results.size());
    QVERIFY(got == expected);
    const QList<qint64> counts = summaryCounts(err);
    QVERIFY2(counts.size() == 4, qPrintable(err));
    QCOMPARE(counts[0], qint64(whole.results.size()));
    QCOMPARE(counts[2], qint64(got.size()));
    QCOMPARE(counts[3], qint64(notRun.size()));
}

} // namespace

void TestBatch::stopSignalEndsTheRunCleanly_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("toTheGroup"); // as a terminal's Ctrl-C sends it
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("waiting"); // for more input, which has not come
    QTest::newRow("SIGINT, one process") << SIGINT << false << 1 << false;
    QTest::newRow("Ctrl-C, two workers") << SIGINT << true << 2 << false;
    QTest::newRow("SIGTERM, two workers") << SIGTERM << false << 2 << false;
    QTest::newRow("SIGHUP, one process") << SIGHUP << false << 1 << false;
    QTest::newRow("Ctrl-C waiting for input") << SIGINT << true << 1 << true;
    QTest::newRow("SIGTERM waiting for input, two workers") << SIGTERM << false << 2 << true;
}

// A stop signal: the run writes no half line, ends its workers (none of them
// is named as dead), says where its output is complete and exits as a shell
// says a process the signal ended; --from there, appended, gives with it what
// one whole run gives, the reports too.
void TestBatch::stopSignalEndsTheRunCleanly()
{
    QFETCH(int, signal);
    QFETCH(bool, toTheGroup);
    QFETCH(int, jobs);
    QFETCH(bool, waiting);
    const QByteArray input = mixedLines(waiting ? 4 : 120);
    const WholeRun &whole = wholeRun(input);
    const int puzzles = int(whole.results.size());

    QProcess process;
    process.setChildProcessModifier([]() { ::setpgid(0, 0); });
    process.start(QStringLiteral(VAKKENWERK_BATCH),
                  {QStringLiteral("--jobs"), QString::number(jobs)});
    QVERIFY(process.waitForStarted());
    process.write(input);
    if (!waiting)
        process.closeWriteChannel();
    // Signalled once results come out, while more are to come.
    QByteArray out;
    while (out.count('\n') < (waiting ? puzzles : 1) && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    QVERIFY(out.count('\n') >= 1);
    QCOMPARE(::kill(toTheGroup ? -process.processId() : process.processId(), signal), 0);
    QVERIFY(process.waitForFinished(60000));
    out += process.readAllStandardOutput();
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);

    const QStringList written = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(out.endsWith('\n'));
    const auto upTo =
        QRegularExpression(QStringLiteral(": stopped by SIG(INT|TERM|HUP): written up to "
                                          "line (\\d+); --from (\\d+) goes on from "
                                          "there\n"))
            .match(err);
    QVERIFY2(upTo.hasMatch(), qPrintable(err));
    QCOMPARE(upTo.captured(2), upTo.captured(3));
    const int from = upTo.captured(2).toInt();
    // What was written is the whole run's up to that line, each line whole.
    QStringList before;
    for (auto result = whole.results.begin(); result != whole.results.end(); ++result)
        if (result.key() < from)
            before << result.value();
    QVERIFY(written == before);
    QVERIFY2(waiting ? written.size() == puzzles : written.size() < puzzles, qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral(" died (")) &&
                 !err.contains(QStringLiteral(": not run: worker")),
             qPrintable(err));
    const QList<qint64> counts = summaryCounts(err);
    // What was read and not run (read ahead, or handed to a worker) is not run.
    QVERIFY2(counts.size() == 4 && counts[2] == written.size() &&
                 counts[0] == counts[1] + counts[3],
             qPrintable(err));

    // Going on there, appended.
    QString restOut, restErr;
    runInProcess({QStringLiteral("--jobs"), QString::number(jobs), QStringLiteral("--from"),
                  QString::number(from)},
                 input, &restOut, &restErr);
    QVERIFY(QString::fromUtf8(out) + restOut == whole.out);
    QCOMPARE(reportsOf(err) + reportsOf(restErr), whole.err);
}

// --from FILE:LINE goes on in that file, the files before it passed over
// unopened; here after an output that failed part way, where the run says it
// is complete, grids over several lines among the puzzles.
void TestBatch::fromGoesOnWhereTheOutputStopped_data()
{
    QTest::addColumn<int>("room"); // results the output takes
    QTest::addColumn<int>("jobs");
    QTest::newRow("in the first file") << 2 << 1;
    QTest::newRow("at the end of the first file") << 3 << 1;
    QTest::newRow("in the second file") << 5 << 1;
    QTest::newRow("in the second file, two workers") << 5 << 2;
}

void TestBatch::fromGoesOnWhereTheOutputStopped()
{
    QFETCH(int, room);
    QFETCH(int, jobs);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString p = workedexample::puzzle;
    QString clash = p;
    clash[0] = u'8';
    const QByteArray first = (p + u'\n' + forms::readableGrid(clash) + "no puzzle\n" +
                              forms::plainGrid(QString(80, u'.') + u'5'))
                                 .toUtf8();
    const QByteArray second = ("# more\n" + forms::readableGrid(p) + u'\n' + clash + u'\n' +
                               forms::plainGrid(p) + QString(81, u'.') + u'\n')
                                  .toUtf8();
    QFile a(folder.filePath(QStringLiteral("a.txt"))), b(folder.filePath(QStringLiteral("b.txt")));
    QVERIFY(a.open(QIODevice::WriteOnly) && a.write(first) == first.size());
    QVERIFY(b.open(QIODevice::WriteOnly) && b.write(second) == second.size());
    a.close();
    b.close();
    const QStringList files{a.fileName(), b.fileName()};
    const QStringList jobsOption{QStringLiteral("--jobs"), QString::number(jobs)};

    QString wholeOut, wholeErr;
    QCOMPARE(runInProcess(files, {}, &wholeOut, &wholeErr), 1);
    QCOMPARE(wholeOut.count(u'\n'), 7);
    const qint64 lineBytes = 81 + 1 + 81 + 1 + 729 + 1;
    FailingDevice full(room * lineBytes);
    QString out, err;
    QCOMPARE(runInProcess(jobsOption + files, {}, &out, &err, &full), 3);
    const auto upTo = QRegularExpression(QStringLiteral(": written up to (.+); --from (.+) goes on "
                                                        "from there\n"))
                          .match(err);
    QVERIFY2(upTo.hasMatch(), qPrintable(err));
    QCOMPARE(upTo.captured(1), upTo.captured(2));
    QVERIFY2(upTo.captured(1).startsWith((room <= 3 ? a : b).fileName() + u':'), qPrintable(err));
    QString restOut, restErr;
    runInProcess(jobsOption + QStringList{QStringLiteral("--from"), upTo.captured(1)} + files, {},
                 &restOut, &restErr);
    QCOMPARE(QString::fromUtf8(full.written) + restOut, wholeOut);
}

// Memory stays bounded with input from a real pipe, read as it comes: the
// input is read no further ahead of what is written than a few chunks a
// worker, however fast it comes, and text that is no puzzle, which waits
// behind the puzzles before it, is no exception. Two puzzles, 100,000 lines
// of text and two puzzles, while the workers take two seconds to start:
// when the first result is written, the bytes a writer thread has put into
// the pipe are at most what may be read ahead, what the pipe and the line
// reader hold, and the writer's piece.
void TestBatch::readAheadIsBoundedOnAPipe()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    int pipeEnds[2];
    QVERIFY(::pipe2(pipeEnds, O_CLOEXEC) == 0);
    const QByteArray puzzle = workedexample::puzzle.toLatin1() + '\n';
    const QByteArray junk = QByteArray("12345\n").repeated(1000);
    const int pieces = 100;
    std::atomic<qint64> fed{0};
    std::thread writer([&]() {
        const auto put = [&](const QByteArray &piece) {
            for (qsizetype done = 0; done < piece.size();) {
                const ssize_t wrote =
                    ::write(pipeEnds[1], piece.constData() + done, size_t(piece.size() - done));
                if (wrote <= 0)
                    return;
                done += wrote;
                fed += wrote;
            }
        };
        put(puzzle + puzzle);
        for (int i = 0; i < pieces; ++i)
            put(junk);
        put(puzzle + puzzle);
        ::close(pipeEnds[1]);
    });
    FailingDevice output(std::numeric_limits<qint64>::max());
    qint64 fedAtFirstResult = -1;
    output.onWrite = [&]() {
        if (fedAtFirstResult < 0)
            fedAtFirstResult = fed;
    };
    QBuffer errors;
    errors.open(QIODevice::WriteOnly);
    {
        FileDescriptorDevice in(pipeEnds[0], QIODevice::ReadOnly, true);
        batch::Streams streams;
        streams.in = &in;
        streams.out = &output;
        streams.err = &errors;
        streams.workerProgram = standInWorker(folder, "sleep 2\nexec \"$BATCH\" \"$@\"");
        batch::Options options;
        options.jobs = 2;
        batch::Tally tally = batch::run(options, streams);
        QCOMPARE(batch::summarise(tally, &errors), 1);
    }
    writer.join();
    QCOMPARE(output.written.count('\n'), 4);
    QCOMPARE(errors.data().count(": not a puzzle: "), pieces * 1000);
    // Read ahead: four chunks of 16 a worker, of the longest lines here; held:
    // the pipe's 64 KiB, the line reader's piece of 64 KiB, the writer's piece.
    const qint64 bound = 4 * 16 * 2 * puzzle.size() + 64 * 1024 + 64 * 1024 + junk.size();
    QVERIFY2(
        fedAtFirstResult >= 0 && fedAtFirstResult <= bound,
        qPrintable(
            QStringLiteral("%1 bytes read ahead, at most %2").arg(fedAtFirstResult).arg(bound)));
}

// With 2 M lines that are no puzzle and 300,000 puzzles through a real pipe,
// --jobs 2 holds its peak memory to that of a short run: the soak tier's
// (tests/CMakeLists.txt: tst_batch_soak_memory).
void TestBatch::memoryIsBoundedThroughAPipe()
{
    if (!qEnvironmentVariableIsSet("VAKKENWERK_SOAK"))
        QSKIP("the soak tier's (VAKKENWERK_SOAK=1)");
    const QStringList arguments{QStringLiteral("--jobs"), QStringLiteral("2")};
    const QByteArray puzzle = workedexample::solution.toLatin1() + '\n'; // the cheapest run
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps what is freed aside (its quarantine, 256 MB by
    // default) before using it again, so the peak would count every message
    // once written; without that, the peak is what the program holds.
    const QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS",
            asanOptions + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
    const auto restore = qScopeGuard([&]() { qputenv("ASAN_OPTIONS", asanOptions); });
#endif
    QString out, err;
    QCOMPARE(runBatchProcess(arguments, puzzle.repeated(100), &out, &err), 0);
    const qint64 baseline = peakMemory(err);
    QVERIFY2(baseline > 0, qPrintable(err));

    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral(VAKKENWERK_BATCH), arguments);
    QVERIFY(process.waitForStarted());
    // The puzzles first, then the lines that are none, which can only be
    // written once the last puzzles come back. Under the sanitizers a run
    // costs some ten times as much, so fewer puzzles: their runs still take
    // far longer than the feeding of all the input, which a reader without
    // its bound would hold in memory whole.
#if defined(__SANITIZE_ADDRESS__)
    const int puzzles = 20000;
#else
    const int puzzles = 300000;
#endif
    const int junk = 2000000;
    qint64 reports = 0;
    QByteArray partial, summary; // the last line begun, the last lines whole
    const auto drain = [&]() {
        partial += process.readAllStandardError();
        const qsizetype whole = partial.lastIndexOf('\n') + 1;
        reports += partial.left(whole).count(": not a puzzle: ");
        summary = (summary + partial.left(whole)).right(4096);
        partial.remove(0, whole);
    };
    const auto feed = [&](const QByteArray &piece, int times) {
        for (int i = 0; i < times; ++i) {
            process.write(piece);
            while (process.bytesToWrite() > 0 && process.waitForBytesWritten(600000))
                drain();
        }
    };
    feed(puzzle.repeated(1000), puzzles / 1000);
    feed(QByteArray("12345\n").repeated(10000), junk / 10000);
    process.closeWriteChannel();
    QElapsedTimer waited;
    waited.start();
    while (process.state() != QProcess::NotRunning && waited.elapsed() < 3000000) {
        process.waitForReadyRead(60000);
        drain();
    }
    drain();
    QCOMPARE(process.state(), QProcess::NotRunning);
    err = QString::fromUtf8(summary + partial);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(reports, qint64(junk));
    QVERIFY2(summaryCounts(err) == (QList<qint64>{puzzles, puzzles, puzzles, 0}), qPrintable(err));
    const qint64 peak = peakMemory(err);
    QVERIFY2(peak < baseline + 32 * 1024,
             qPrintable(
                 QStringLiteral("peak %1 KiB, 100 puzzles alone %2 KiB").arg(peak).arg(baseline)));
}

void TestBatch::killedWorkersAreReplaced_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("atBirth"); // each one as soon as it is there, before any result
    QTest::addColumn<int>("kills");
    QTest::newRow("in turn, two workers") << 2 << false << 6;
    QTest::newRow("each at its birth, two workers") << 2 << true << 6;
    QTest::newRow("each at its birth, three workers") << 3 << true << 7;
}

// Workers killed one after another, or each as it is born: every time a new
// one takes its place, and the results and the puzzles named as not run are
// the input, the results as one process gives them.
void TestBatch::killedWorkersAreReplaced()
{
    QFETCH(int, jobs);
    QFETCH(bool, atBirth);
    QFETCH(int, kills);
    const QByteArray input = mixedLines(200);
    const WholeRun &whole = wholeRun(input);
    PoolRun run(input, jobs);
    run.options.chunk = 4;
    QSet<pid_t> seen;
    int killed = 0;
    QTimer killer;
    QObject::connect(&killer, &QTimer::timeout, &killer, [&]() {
        for (const pid_t pid : workerProcesses()) {
            if (killed >= kills || seen.contains(pid))
                continue;
            if (!atBirth && run.results() < 20 * (killed + 1))
                return;
            seen.insert(pid);
            if (::kill(pid, SIGKILL) == 0)
                ++killed;
        }
    });
    killer.start(1);
    QCOMPARE(run.run(), batch::workerDied);
    killer.stop();
    QCOMPARE(killed, kills);
    checkAccountedFor(run, whole, kills);
    // The workers that took over: one for each killed, beyond the first ones.
    QVERIFY2(run.err().contains(QStringLiteral(": worker %1 died").arg(kills)),
             qPrintable(run.err()));
}

void TestBatch::quietWorkerIsNamed_data()
{
    QTest::addColumn<bool>("stopped"); // by SIGSTOP; else a worker stuck for 3 s at its start
    QTest::newRow("stopped") << true;
    QTest::newRow("stuck") << false;
}

// A worker that holds puzzles and gives nothing back for the patience (here
// 1 s) is named on standard error with what it holds; when it goes on, the run
// ends as one process's does.
void TestBatch::quietWorkerIsNamed()
{
    QFETCH(bool, stopped);
    const QByteArray input = mixedLines(120);
    const WholeRun &whole = wholeRun(input);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    PoolRun run(input, 2);
    run.options.chunk = 8;
    run.options.patienceMs = 1000;
    if (!stopped)
        run.streams.workerProgram = standInWorker(
            folder, "if mkdir \"$DIR/once\" 2>/dev/null; then sleep 3; fi\nexec \"$BATCH\" \"$@\"");
    pid_t held = 0;
    QElapsedTimer since;
    since.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&]() {
        const QList<pid_t> workers = workerProcesses();
        if (stopped && held == 0 && run.results() >= 16 && !workers.isEmpty() &&
            ::kill(workers.first(), SIGSTOP) == 0)
            held = workers.first();
        // Going on once named, or after 20 s all the same.
        if (held != 0 &&
            (run.err().contains(QStringLiteral("given nothing back")) || since.elapsed() > 20000)) {
            ::kill(held, SIGCONT);
            held = -1;
        }
    });
    watch.start(10);
    const int status = run.run();
    if (held > 0)
        ::kill(held, SIGCONT);
    const QString err = run.err();
    const auto named =
        QRegularExpression(QStringLiteral(": worker (\\d) has given nothing back for (\\d+) s; it "
                                          "holds (\\d+) puzzles, line (\\d+) to line (\\d+)\n"))
            .match(err);
    QVERIFY2(named.hasMatch(), qPrintable(err));
    QVERIFY(named.captured(2).toInt() >= 1);
    QVERIFY(named.captured(3).toInt() >= 1 && named.captured(3).toInt() <= 16);
    QVERIFY(whole.results.contains(named.captured(4).toInt()));
    QVERIFY(whole.results.contains(named.captured(5).toInt()));
    QCOMPARE(err.count(QStringLiteral("given nothing back")), 1);
    QCOMPARE(status, whole.status);
    QVERIFY(QString::fromUtf8(run.output.data()) == whole.out);
    QCOMPARE(reportsOf(err).remove(QRegularExpression(QStringLiteral("^.*given nothing back.*\n"),
                                                      QRegularExpression::MultilineOption)),
             whole.err);
}

void TestBatch::malformedRecordEndsItsWorker_data()
{
    QTest::addColumn<QByteArray>("record"); // what the first worker sends, and then nothing
    QTest::newRow("words") << QByteArray("garbage\n");
    QTest::newRow("three numbers") << QByteArray("1 0 893\n");
    QTest::newRow("a size below 0") << QByteArray("1 0 -5 0\n");
    QTest::newRow("a size larger than any output") << QByteArray("1 0 99999999999 0\n");
    QTest::newRow("no line at all") << QByteArray(200, 'x');
}

// A worker that sends what is no record is ended, named with why, and what
// it held is named as not run; a new worker runs the rest (no stall).
void TestBatch::malformedRecordEndsItsWorker()
{
    QFETCH(QByteArray, record);
    const QByteArray input = mixedLines(100);
    const WholeRun &whole = wholeRun(input);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile recordFile(folder.filePath(QStringLiteral("record")));
    QVERIFY(recordFile.open(QIODevice::WriteOnly) && recordFile.write(record) == record.size());
    recordFile.close();
    PoolRun run(input, 2);
    run.options.chunk = 8;
    run.streams.workerProgram = standInWorker(
        folder, "if mkdir \"$DIR/once\" 2>/dev/null; then cat \"$DIR/record\"; exec sleep 60; fi\n"
                "exec \"$BATCH\" \"$@\"");
    QCOMPARE(run.run(), batch::workerDied);
    QVERIFY2(run.err().contains(QRegularExpression(QStringLiteral(
                 ": worker \\d died \\(ended: it sent a record whose first line is not its four "
                 "numbers\\); "))),
             qPrintable(run.err()));
    checkAccountedFor(run, whole, 1);
}

// A worker that does not end after its input has ended is ended, once the
// patience is over, rather than waited for without end; the results are whole.
void TestBatch::workerThatDoesNotEndIsEnded()
{
    const QByteArray input = mixedLines(40);
    const WholeRun &whole = wholeRun(input);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    PoolRun run(input, 2);
    run.options.chunk = 8;
    run.options.patienceMs = 1000;
    run.streams.workerProgram = standInWorker(folder, "\"$BATCH\" \"$@\"\nexec sleep 60");
    QCOMPARE(run.run(), whole.status);
    QVERIFY(QString::fromUtf8(run.output.data()) == whole.out);
    QCOMPARE(run.err().count(QRegularExpression(
                 QStringLiteral(": worker \\d did not end after its input; it is ended\n"))),
             2);
}

void TestBatch::fifoWithoutWriterHoldsNothingBack_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("one process") << 1;
    QTest::newRow("two workers") << 2;
}

// The results of a file are written before the next input is opened, and a
// FIFO that nobody has opened for writing yet holds none of them back.
void TestBatch::fifoWithoutWriterHoldsNothingBack()
{
    QFETCH(int, jobs);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray puzzle = workedexample::puzzle.toLatin1() + '\n';
    QFile two(folder.filePath(QStringLiteral("two.txt")));
    QVERIFY(two.open(QIODevice::WriteOnly) && two.write(puzzle + puzzle) == 2 * puzzle.size());
    two.close();
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QProcess process;
    process.start(QStringLiteral(VAKKENWERK_BATCH),
                  {QStringLiteral("--jobs"), QString::number(jobs), two.fileName(), fifo});
    QVERIFY(process.waitForStarted());
    QByteArray out;
    while (out.count('\n') < 2 && process.waitForReadyRead(30000))
        out += process.readAllStandardOutput();
    const int before = int(out.count('\n'));
    // Now a writer: one more puzzle, and the end.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_CLOEXEC);
    QVERIFY(writer >= 0);
    QCOMPARE(::write(writer, puzzle.constData(), puzzle.size()), puzzle.size());
    ::close(writer);
    QVERIFY(process.waitForFinished(60000));
    out += process.readAllStandardOutput();
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(before, 2);
    QCOMPARE(out.count('\n'), 3);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(summaryCounts(err) == (QList<qint64>{3, 3, 3, 0}), qPrintable(err));
}

// FILE arguments are read one after another, as their concatenation on
// standard input is; the reports name the file and its line.
void TestBatch::filesAreReadAsTheirConcatenation()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray first = workedexample::puzzle.toLatin1() + "\n12345\n";
    const QByteArray second = "# a comment\n" + QByteArray(80, '.') + "5\n";
    QFile a(folder.filePath(QStringLiteral("a.txt"))), b(folder.filePath(QStringLiteral("b.txt")));
    QVERIFY(a.open(QIODevice::WriteOnly) && a.write(first) == first.size());
    QVERIFY(b.open(QIODevice::WriteOnly) && b.write(second) == second.size());
    a.close();
    b.close();

    QString pipedOut, pipedErr, filesOut, filesErr;
    QCOMPARE(runInProcess({}, first + second, &pipedOut, &pipedErr), 1);
    for (const QStringList &jobs : {QStringList{}, QStringList{"--jobs", "2"}}) {
        QCOMPARE(runInProcess(jobs + QStringList{a.fileName(), QStringLiteral("-"), b.fileName()},
                              QByteArray(), &filesOut, &filesErr),
                 1);
        QCOMPARE(filesOut, pipedOut);
        QCOMPARE(withoutFigures(filesErr),
                 a.fileName() +
                     QStringLiteral(":2: not a puzzle: has 5 cells, a grid row has 9 and a "
                                    "puzzle line 81\n"
                                    "puzzles read: 2, run: 2, written: 2, not run: 0, "
                                    "filled completely: 1, contradictory: 0, no solution: 0\n"));
    }
    QCOMPARE(runInProcess({folder.filePath(QStringLiteral("missing.txt")), a.fileName()}, {},
                          &filesOut, &filesErr),
             3);
    QVERIFY2(filesErr.contains(QStringLiteral("missing.txt': No such file or directory\n")),
             qPrintable(filesErr));
    QVERIFY(filesOut.startsWith(workedexample::solution));
}

// Standard input at a terminal, with no file named: one line says that
// puzzles are read from it and how to end it, before anything is read.
void TestBatch::terminalIsToldWhereInputComesFrom()
{
    for (const QStringList &files : {QStringList{}, QStringList{"-"}}) {
        WorkedExampleStreams memory;
        QVERIFY(memory.opened);
        memory.streams.terminal = true;
        batch::Options options;
        options.files = files;
        batch::run(options, memory.streams);
        const QByteArray &errors = memory.errors.data();
        const QByteArray firstLine = errors.left(errors.indexOf('\n') + 1);
        QVERIFY2(firstLine.endsWith(": reading puzzles from standard input, the terminal; Ctrl-D "
                                    "ends the input\n"),
                 errors.constData());
        QCOMPARE(errors.count("reading puzzles"), 1);
        QVERIFY(memory.output.data().startsWith(workedexample::solution.toLatin1()));
    }
}

// The window is unshown unless --shown asks for it; every board of the test
// data (pasted texts, conflicts and random boards among them) leaves the same
// output and the same reports either way.
void TestBatch::shownWindowGivesTheSameOutput_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exitCode"); // 1: contradicting puzzles among them
    QTest::newRow("qqwing puzzles") << "qqwing.csv" << 0;
    // A thousand boards, twice, is the soak tier's (tests/CMakeLists.txt:
    // tst_batch_soak_slice), not the unit tier's.
    if (qEnvironmentVariableIsSet("VAKKENWERK_SOAK"))
        QTest::newRow("soak slice") << "soak-slice.csv" << 1;
}

void TestBatch::shownWindowGivesTheSameOutput()
{
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    QFile data(QStringLiteral(VAKKENWERK_TEST_DATA "/") + file);
    QVERIFY(data.open(QIODevice::ReadOnly | QIODevice::Text));
    QByteArray boards;
    int count = 0;
    while (!data.atEnd()) {
        const QList<QByteArray> fields = data.readLine().trimmed().split(',');
        if (fields.size() >= 2 && !fields[1].isEmpty()) {
            boards += fields[1] + '\n';
            ++count;
        }
    }
    QVERIFY(count > 0);

    QString unshownOut;
    QString unshownErr;
    QString shownOut;
    QString shownErr;
    const int unshown = runBatch({QStringLiteral("--paste")}, boards, &unshownOut, &unshownErr);
    const int shown = runBatch({QStringLiteral("--paste"), QStringLiteral("--shown")}, boards,
                               &shownOut, &shownErr);

    QCOMPARE(shown, unshown);
    QVERIFY2(unshown == exitCode, qPrintable(unshownErr.right(2000)));
    QCOMPARE(unshownOut.count(u'\n'), count);
    QVERIFY(unshownOut == shownOut); // QCOMPARE would print a megabyte
    QVERIFY2(unshownErr.contains(QStringLiteral("puzzles read: %1,").arg(count)),
             qPrintable(unshownErr));
    QCOMPARE(withoutFigures(unshownErr), withoutFigures(shownErr));

    // And spread over two worker processes.
    QString jobsOut;
    QString jobsErr;
    QCOMPARE(runBatch({QStringLiteral("--paste"), QStringLiteral("--jobs"), QStringLiteral("2")},
                      boards, &jobsOut, &jobsErr),
             unshown);
    QVERIFY(jobsOut == unshownOut);
    QCOMPARE(withoutFigures(jobsErr), withoutFigures(unshownErr));
}

VAKKENWERK_TEST_MAIN(TestBatch)
#include "tst_batch.moc"
