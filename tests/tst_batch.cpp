// The batch companion: reading puzzle lines and the whole program on a few
// lines of input.

#include "board/boardio.h"
#include "testdata.h"
#include "testmain.h"
#include "tools/linereader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cstdio>

class TestBatch : public QObject
{
    Q_OBJECT

private slots:
    void parsesPuzzleLines_data();
    void parsesPuzzleLines();
    void runsPuzzlesAndReportsBadLines();
    void pastedTextIsReportedAndInputsComeBack();
    void readsLinesWithBoundedMemory_data();
    void readsLinesWithBoundedMemory();
    void commandLine_data();
    void commandLine();
    void helpSaysWhatTheProgramDoes();
    void closedStreamIsReported_data();
    void closedStreamIsReported();
    void inputOrOutputFailureIsAnError_data();
    void inputOrOutputFailureIsAnError();
    void longLineIsRejectedWithoutBeingKept();
    void shownWindowGivesTheSameOutput_data();
    void shownWindowGivesTheSameOutput();
};

namespace {

// Runs the batch companion with `arguments` on `input`; returns its exit code
// and puts its standard output and error in *out and *err.
int runBatch(const QStringList &arguments, const QByteArray &input, QString *out, QString *err)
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

// Standard error without the summary's timing and memory, which differ from
// run to run.
QString withoutFigures(QString err)
{
    return err.remove(QRegularExpression(QStringLiteral(", median solve run: .*")));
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
    QTest::newRow("letter") << QStringLiteral("a") + dots.mid(1) << false << "error: character 1 is 'a', not a digit 1-9 or one of . 0 -";
    QTest::newRow("pasted letter") << QStringLiteral("a") + dots.mid(1) << true << QStringLiteral("a") + QString(80, u'|');
    // Characters as a person sees them: an emoji, a flag (two code points) and
    // a letter with a combining accent are one character each.
    QTest::newRow("emoji counts once") << dots.left(79) + QStringLiteral("\U0001F600") << true << "error: has 80 characters, a puzzle has 81";
    QTest::newRow("emoji shown whole") << dots.left(80) + QStringLiteral("\U0001F600") << false << "error: character 81 is '\U0001F600', not a digit 1-9 or one of . 0 -";
    QTest::newRow("pasted emoji") << QStringLiteral("\U0001F600") + dots.mid(1) << true << QStringLiteral("\U0001F600") + QString(80, u'|');
    QTest::newRow("pasted flag") << dots.left(80) + QStringLiteral("\U0001F1F3\U0001F1F1") << true << QString(80, u'|') + QStringLiteral("\U0001F1F3\U0001F1F1");
    QTest::newRow("digit with an accent is no digit") << QStringLiteral("1\u0301") + dots.mid(1) << false << QStringLiteral("error: character 1 is '1\u0301', not a digit 1-9 or one of . 0 -");
    QTest::newRow("control character shown as its code") << dots.left(80) + u'\t' << true << "error: character 81 is '\\u0009', not a digit 1-9 or one of . 0 -";
    QTest::newRow("blank inside, even pasting") << dots.left(40) + u' ' + dots.mid(41) << true << "error: character 41 is ' ', not a digit 1-9 or one of . 0 -";
    QTest::newRow("no-break space, even pasting") << dots.left(40) + QChar(0x00A0) + dots.mid(41) << true << QStringLiteral("error: character 41 is '\u00A0', not a digit 1-9 or one of . 0 -");
    // clang-format on
}

void TestBatch::parsesPuzzleLines()
{
    QFETCH(QString, line);
    QFETCH(bool, paste);
    QFETCH(QString, cells);
    QString error;
    const auto parsed = board::parsePuzzle(line, paste, &error);
    QCOMPARE(parsed ? parsed->join(u'|') : QStringLiteral("error: ") + error, cells);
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
    QVERIFY2(err.contains(QStringLiteral("line 3: not a puzzle: has 5 characters")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("puzzles read: 2, filled completely: 1")),
             qPrintable(err));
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
    std::FILE *stream = std::tmpfile();
    QVERIFY(stream);
    std::fwrite(input.constData(), 1, input.size(), stream);
    std::rewind(stream);

    LineReader reader(stream, 4);
    QStringList read;
    QByteArray line;
    for (LineReader::Result result; (result = reader.next(&line)) != LineReader::Result::End;) {
        QVERIFY(result != LineReader::Result::Failed);
        QVERIFY(line.size() <= 4);
        read << (result == LineReader::Result::TooLong ? "too long: " : "") + QString(line);
    }
    std::fclose(stream);
    QCOMPARE(read, lines);
}

void TestBatch::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a part of standard output
    QTest::addColumn<QString>("err"); // the whole of standard error, or "*" for any
    // clang-format off
    QTest::newRow("help")           << QStringList{"--help"}    << 0 << "--paste" << "";
    QTest::newRow("version")        << QStringList{"--version"} << 0 << "vakkenwerk-batch " VAKKENWERK_PRODUCT_VERSION " (file version " VAKKENWERK_FILE_VERSION ")\n" << "";
    QTest::newRow("unknown option") << QStringList{"--past"}    << 2 << "" << "vakkenwerk-batch: Unknown option 'past'. (try --help)\n";
    QTest::newRow("argument")       << QStringList{"puzzles.txt"} << 2 << "" << "vakkenwerk-batch: unexpected argument 'puzzles.txt' (puzzles come on standard input)\n";
    QTest::newRow("help-all")       << QStringList{"--help-all"} << 2 << "" << "vakkenwerk-batch: Unknown option 'help-all'. (try --help)\n";
    // clang-format on
}

void TestBatch::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QString gotOut;
    QString gotErr;
    QCOMPARE(runBatch(arguments, workedexample::puzzle.toLatin1() + '\n', &gotOut, &gotErr),
             exitCode);
    QVERIFY2(gotOut.contains(out), qPrintable(gotOut));
    // Qt's own warnings about the environment are not the program's messages.
    gotErr.remove(QRegularExpression(QStringLiteral("^QStandardPaths: .*\n"),
                                     QRegularExpression::MultilineOption));
    QCOMPARE(gotErr, err);
}

// --help offers nothing that does not work as it says.
void TestBatch::helpSaysWhatTheProgramDoes()
{
    QString out;
    QString err;
    QCOMPARE(runBatch({QStringLiteral("--help")}, {}, &out, &err), 0);
    QVERIFY2(!out.contains(QStringLiteral("--help-all")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("any other printable character but a space")),
             qPrintable(out));
}

void TestBatch::closedStreamIsReported_data()
{
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("input closed")          << "<&-" << QStringList{}          << "vakkenwerk-batch: cannot read standard input: standard input is closed\n";
    QTest::newRow("output closed")         << ">&-" << QStringList{}          << "vakkenwerk-batch: cannot write standard output: standard output is closed\n";
    QTest::newRow("both closed")           << "<&- >&-" << QStringList{}      << "vakkenwerk-batch: cannot read standard input: standard input is closed\n";
    QTest::newRow("output closed, --help") << ">&-" << QStringList{"--help"}  << "vakkenwerk-batch: cannot write standard output: standard output is closed\n";
    // clang-format on
}

// Started with a standard stream closed, the program says so, rather than
// naming the failure of whatever file took the stream's number.
void TestBatch::closedStreamIsReported()
{
    QFETCH(QString, redirection);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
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
    QString err = QString::fromUtf8(process.readAllStandardError());
    err.remove(QRegularExpression(QStringLiteral("^QStandardPaths: .*\n"),
                                  QRegularExpression::MultilineOption));
    QCOMPARE(err, message);
    QCOMPARE(process.exitCode(), 3);
}

void TestBatch::inputOrOutputFailureIsAnError_data()
{
    QTest::addColumn<QString>("inputFile"); // empty: the worked example through a pipe
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("output to a full device") << "" << "/dev/full" << "vakkenwerk-batch: cannot write standard output: No space left on device\n";
    QTest::newRow("input a directory")       << "/" << ""         << "vakkenwerk-batch: cannot read standard input: Is a directory\n";
    // clang-format on
}

void TestBatch::inputOrOutputFailureIsAnError()
{
    QFETCH(QString, inputFile);
    QFETCH(QString, outputFile);
    QFETCH(QString, message);
    QProcess process;
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(VAKKENWERK_BATCH), {});
    QVERIFY(process.waitForStarted());
    if (inputFile.isEmpty()) {
        process.write(workedexample::puzzle.toLatin1() + '\n');
        process.closeWriteChannel();
    }
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 3);
    QVERIFY2(err.contains(message), qPrintable(err));
}

// A line of 256 MiB without a newline is rejected without being read into
// memory (peak memory stays near that of a run of one puzzle), and the next
// line is still run.
void TestBatch::longLineIsRejectedWithoutBeingKept()
{
    QString out;
    QString err;
    QCOMPARE(runBatch({}, workedexample::puzzle.toLatin1() + '\n', &out, &err), 0);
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
    QVERIFY2(err.contains(QStringLiteral("puzzles read: 1, filled completely: 1")),
             qPrintable(err));
    QVERIFY(out.startsWith(QStringLiteral("123456789")));
    const qint64 peak = peakMemory(err);
    QVERIFY2(
        peak < baseline + 32 * 1024,
        qPrintable(QStringLiteral("peak %1 KiB, one puzzle alone %2 KiB").arg(peak).arg(baseline)));
}

// The window is unshown unless --shown asks for it; every board of the test
// data (pasted texts, conflicts and random boards among them) leaves the same
// output and the same reports either way.
void TestBatch::shownWindowGivesTheSameOutput_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("qqwing puzzles") << "qqwing.csv";
    // A thousand boards, twice, is the soak tier's (tests/CMakeLists.txt:
    // tst_batch_soak_slice), not the unit tier's.
    if (qEnvironmentVariableIsSet("VAKKENWERK_SOAK"))
        QTest::newRow("soak slice") << "soak-slice.csv";
}

void TestBatch::shownWindowGivesTheSameOutput()
{
    QFETCH(QString, file);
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
    QVERIFY2(unshown == 0, qPrintable(unshownErr));
    QCOMPARE(unshownOut.count(u'\n'), count);
    QVERIFY(unshownOut == shownOut); // QCOMPARE would print a megabyte
    QVERIFY2(unshownErr.contains(QStringLiteral("puzzles read: %1,").arg(count)),
             qPrintable(unshownErr));
    QCOMPARE(withoutFigures(unshownErr), withoutFigures(shownErr));
}

VAKKENWERK_TEST_MAIN(TestBatch)
#include "tst_batch.moc"
