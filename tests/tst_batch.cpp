// The batch companion: reading puzzle lines and the whole program on a few
// lines of input.

#include "testdata.h"
#include "tools/batchrun.h"

#include <QProcess>
#include <QtTest>

class TestBatch : public QObject
{
    Q_OBJECT

private slots:
    void parsesPuzzleLines_data();
    void parsesPuzzleLines();
    void runsPuzzlesAndReportsBadLines();
    void pastedTextIsReportedAndInputsComeBack();
};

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
    QTest::newRow("blank inside, even pasting") << dots.left(40) + u' ' + dots.mid(41) << true << "error: character 41 is ' ', not a digit 1-9 or one of . 0 -";
    // clang-format on
}

void TestBatch::parsesPuzzleLines()
{
    QFETCH(QString, line);
    QFETCH(bool, paste);
    QFETCH(QString, cells);
    QString error;
    const auto parsed = batch::parsePuzzle(line, paste, &error);
    QCOMPARE(parsed ? parsed->join(u'|') : QStringLiteral("error: ") + error, cells);
}

void TestBatch::runsPuzzlesAndReportsBadLines()
{
    QProcess process;
    process.start(QStringLiteral(VAKKENWERK_BATCH), {});
    QVERIFY(process.waitForStarted());
    const QByteArray onlyFive = "5" + QByteArray(80, '.');
    process.write(workedexample::puzzle.toLatin1() + "\n\n12345\n" + onlyFive + "\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));

    const QStringList out =
        QString::fromLatin1(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QString err = QString::fromLatin1(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1); // one bad line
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
    QProcess process;
    process.start(QStringLiteral(VAKKENWERK_BATCH), {QStringLiteral("--paste")});
    QVERIFY(process.waitForStarted());
    process.write("5" + QByteArray(76, '.') + "x...\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromLatin1(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(err.contains(QStringLiteral("line 1: report: 'x' is not a valid integer value.")),
             qPrintable(err));
    QVERIFY(!err.contains(QStringLiteral("disabled")));
}

QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
