// The batch companion's outputs beside the state lines: one verdict a puzzle,
// the same in every output and in the window's announcement, and the progress
// it says on standard error.

#include "batchinprocess.h"
#include "board/boardio.h"
#include "board/outcome.h"
#include "platform/qt/peers.h"
#include "testboard.h"
#include "testdata.h"
#include "testmain.h"
#include "tools/batch.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestBatchOutput : public QObject
{
    Q_OBJECT

private slots:
    void verdictIsOneLineAPuzzle();
    void verdictIsTheSameInEveryOutput();
    void progressIsSaidBesideTheMessages();
};

namespace {

const QString spoilt = QStringLiteral(
    "531.7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79");

// qqwing's boards of the test data and the soak slice's first that are
// puzzles of digits, and two with dead ends.
QStringList boardsOfTheTestData()
{
    QStringList boards{spoilt,
                       QStringLiteral("32..6....5...2.8.91...4..3........5.....83....5..9..6"
                                      "48....4...24.63.5..........6")};
    for (const char *name : {"qqwing.csv", "soak-slice.csv"}) {
        QFile data(QStringLiteral(VAKKENWERK_TEST_DATA "/") + QLatin1String(name));
        if (!data.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        while (!data.atEnd()) {
            const QStringList fields = QString::fromUtf8(data.readLine().trimmed()).split(u',');
            if (boards.size() < 300 && fields.size() >= 2 && fields[0] != u"pasted" &&
                fields[1].size() == 81 &&
                !fields[1].contains(QRegularExpression(QStringLiteral("[^0-9.]"))))
                boards << fields[1];
        }
    }
    return boards;
}

// The screen reader's verdict in the batch companion's words, by the test's
// own table of phrases.
QString inEnglish(QString spoken)
{
    static const std::pair<const char *, const char *> phrases[] = {
        {"^(\\d+) vakk?e?n? ingevuld, ", "\\1 filled, "},
        {"puzzel opgelost$", "solved"},
        {"geen oplossing: ", "no solution: "},
        {"rij (\\d), kolom (\\d) kan geen cijfer meer bevatten", "r\\1c\\2 can hold no digit"},
        {"geen plaats meer voor (\\d) in ", "\\1 has no place left in "},
        {"(\\d) staat twee keer in ", "\\1 stands twice in "},
        {"(\\d) staat (\\d) keer in ", "\\1 stands \\2 times in "},
        {"rij (\\d)$", "row \\1"},
        {"kolom (\\d)$", "column \\1"},
        {"vierkant (\\d)$", "box \\1"},
    };
    for (const auto &[dutch, english] : phrases)
        spoken.replace(QRegularExpression(QLatin1String(dutch)), QLatin1String(english));
    return spoken;
}

// Runs the batch companion in this process (runInProcess), saying its
// progress as often as it can: the error stream a terminal or not.
int runSayingProgress(const QStringList &arguments, const QByteArray &input, bool errTerminal,
                      QString *out, QString *err)
{
    return runInProcess(arguments, input, out, err, nullptr, 0, {},
                        [errTerminal](batch::Options &options, batch::Streams &streams) {
                            options.redrawMilliseconds = 0;
                            options.plainLineMilliseconds = 0;
                            streams.errTerminal = errTerminal;
                        });
}

} // namespace

// --verdict: a line a puzzle, with the line it starts on (FILE:LINE where files
// are named), the cells its run filled and what it came to; what is not a
// puzzle is said on standard error only. With workers, byte for byte the same.
void TestBatchOutput::verdictIsOneLineAPuzzle()
{
    QString clash = workedexample::puzzle;
    clash[0] = u'8'; // as r1c8
    const QByteArray input = (workedexample::puzzle + u'\n' + QString(81, u'.') + u'\n' + clash +
                              QStringLiteral("\nno puzzle\n") + spoilt + u'\n')
                                 .toLatin1();
    const QString verdicts = QStringLiteral("%1: 59 filled, solved\n"
                                            "%2: 0 filled, 81 open\n"
                                            "%3: 51 filled, no solution: 8 stands twice in row 1\n"
                                            "%5: 43 filled, no solution: r2c7 can hold no digit\n");
    const auto where = [&verdicts](const QString &prefix) {
        QString lines = verdicts;
        for (int line = 1; line <= 5; ++line)
            lines.replace(QStringLiteral("%%1:").arg(line), prefix + QString::number(line) + u':');
        return lines;
    };
    QString out, err;
    QCOMPARE(runInProcess({QStringLiteral("--verdict")}, input, &out, &err), 1);
    QCOMPARE(out, where(QStringLiteral("line ")));
    QVERIFY2(err.startsWith(QStringLiteral("line 3: r1c1 and r1c8 both hold 8 in row 1\n")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("\nline 4: not a puzzle: ")), qPrintable(err));

    QString jobsOut, jobsErr;
    QCOMPARE(
        runInProcess({QStringLiteral("--verdict"), QStringLiteral("--jobs"), QStringLiteral("2")},
                     input, &jobsOut, &jobsErr, nullptr, 1),
        1);
    QCOMPARE(jobsOut, out);

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("puzzles.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
    file.close();
    QCOMPARE(runInProcess({QStringLiteral("--verdict"), file.fileName()}, {}, &out, &err), 1);
    QCOMPARE(out, where(file.fileName() + u':'));

    // The explanation comes before its verdict; a grid and a verdict line are
    // two forms of one output.
    QCOMPARE(runInProcess({QStringLiteral("--verdict"), QStringLiteral("--explain")},
                          spoilt.toLatin1() + '\n', &out, &err),
             1);
    QVERIFY2(out.startsWith(QStringLiteral("# pass 1: ")) &&
                 out.endsWith(
                     QStringLiteral("\nline 1: 43 filled, no solution: r2c7 can hold no digit\n")),
             qPrintable(out));
    QCOMPARE(runInProcess({QStringLiteral("--verdict"), QStringLiteral("--grid")}, {}, &out, &err),
             cli::badUsage);
    QCOMPARE(err, QStringLiteral("vakkenwerk-batch: --grid and --verdict are two forms of output; "
                                 "give one\n"));
}

// Over the test data's boards: the verdict line of --verdict is the comment
// after the grid of --grid and the last line of the explanation, and the
// window's announcement says the same in Dutch.
void TestBatchOutput::verdictIsTheSameInEveryOutput()
{
    const QStringList boards = boardsOfTheTestData();
    QCOMPARE(boards.size(), 300);
    QByteArray input;
    for (const QString &board : boards)
        input += board.toLatin1() + '\n';

    QString out, err;
    runInProcess({QStringLiteral("--verdict")}, input, &out, &err);
    const QStringList verdicts = out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(verdicts.size(), boards.size());

    runInProcess({QStringLiteral("--grid")}, input, &out, &err);
    QStringList fromGrid;
    for (const QString &line : out.split(u'\n'))
        if (line.startsWith(QStringLiteral("# line ")))
            fromGrid << line.mid(2);
    QCOMPARE(fromGrid, verdicts);

    runInProcess({QStringLiteral("--explain")}, input, &out, &err);
    QStringList fromExplanation;
    QString previous;
    for (const QString &line : out.split(u'\n')) {
        if (!line.startsWith(u'#') && !line.isEmpty())
            fromExplanation << previous.mid(2); // the comment before the state
        previous = line;
    }
    QCOMPARE(fromExplanation, verdicts);

    // Every kind of verdict is among them.
    QVERIFY(!verdicts.filter(QRegularExpression(QStringLiteral(", solved$"))).isEmpty());
    QVERIFY(!verdicts.filter(QRegularExpression(QStringLiteral(", \\d+ open$"))).isEmpty());
    QVERIFY(!verdicts.filter(QStringLiteral(" stands twice in ")).isEmpty());
    QVERIFY(!verdicts.filter(QStringLiteral(" can hold no digit")).isEmpty());
    QVERIFY(!verdicts.filter(QStringLiteral(" has no place left in ")).isEmpty());

    Thoofdblad window;
    for (qsizetype i = 0; i < boards.size(); ++i) {
        QVERIFY(testboard::enter(window, boards[i]));
        const int filledBefore = 81 - int(boards[i].count(u'.') + boards[i].count(u'0'));
        qtOf(window.startknop)->click();
        const QString spoken = qString(board::verdict(window, filledBefore).spoken());
        QCOMPARE(QStringLiteral("line %1: ").arg(i + 1) + inEnglish(spoken), verdicts[i]);
    }
}

// The progress as often as it can be said, on a terminal (a line redrawn in
// place) and elsewhere (--progress: a line each time): every message and the
// summary come whole and at the start of a line, and the counts are those of
// the verdicts; with workers too. Nowhere, unasked, where standard error is no
// terminal.
void TestBatchOutput::progressIsSaidBesideTheMessages()
{
    QString clash = workedexample::puzzle;
    clash[0] = u'8';
    QByteArray input;
    for (int i = 0; i < 12; ++i)
        input += (i % 4 == 1   ? QString(81, u'.')
                  : i % 4 == 2 ? clash
                  : i % 4 == 3 ? spoilt + QStringLiteral("\nno puzzle")
                               : workedexample::puzzle)
                     .toLatin1() +
                 '\n';
    QString quietOut, quietErr;
    QCOMPARE(runSayingProgress({QStringLiteral("--verdict")}, input, false, &quietOut, &quietErr),
             1);
    QVERIFY2(!quietErr.contains(QStringLiteral(" done, ")), qPrintable(quietErr));
    const QString summary = quietErr.section(u'\n', -2).section(QStringLiteral(", median"), 0, 0);
    const QRegularExpression frame(QStringLiteral(
        "(\\d+) done, \\d+/s, \\d+:\\d\\d so far; (\\d+) solved, (\\d+) open, (\\d+) no solution"));
    const QString last = QStringLiteral("12 done, .*; 3 solved, 3 open, 6 no solution");

    for (const QStringList &jobs : {QStringList(), QStringList{"--jobs", "2"}}) {
        QString out, err;
        QCOMPARE(runSayingProgress(QStringList{"--verdict"} + jobs, input, true, &out, &err), 1);
        QCOMPARE(out, quietOut);
        // Each drawing of the line starts with a carriage return and ends by
        // clearing the rest; a message clears it first. Without the drawings
        // and their clearing, the messages are as without progress.
        QString messages = err;
        messages.remove(QRegularExpression(QStringLiteral("(\r[^\r\n]*\x1b\\[K)+\r\x1b\\[K")));
        QVERIFY2(!messages.contains(u'\r') && !messages.contains(u'\x1b'), qPrintable(messages));
        QCOMPARE(messages.section(QStringLiteral(", median"), 0, 0),
                 quietErr.section(QStringLiteral(", median"), 0, 0));
        QVERIFY2(
            err.contains(QRegularExpression(u'\r' + last + QStringLiteral("\x1b\\[K\r\x1b\\[K") +
                                            QRegularExpression::escape(summary))),
            qPrintable(err));

        QCOMPARE(runSayingProgress(QStringList{"--verdict", "--progress"} + jobs, input, false,
                                   &out, &err),
                 1);
        QCOMPARE(out, quietOut);
        QStringList said = err.split(u'\n');
        const QStringList progress =
            said.filter(QRegularExpression(QStringLiteral("^[^:]+: ") + frame.pattern() + u'$'));
        QCOMPARE(progress.size(), 15); // at each puzzle and each line that is no puzzle
        QVERIFY2(progress.last().contains(QRegularExpression(last)), qPrintable(progress.last()));
        for (const QString &line : progress)
            said.removeOne(line);
        QCOMPARE(said.join(u'\n').section(QStringLiteral(", median"), 0, 0),
                 quietErr.section(QStringLiteral(", median"), 0, 0));

        QCOMPARE(runSayingProgress(QStringList{"--verdict", "--no-progress"} + jobs, input, true,
                                   &out, &err),
                 1);
        QVERIFY2(!err.contains(QStringLiteral(" done, ")), qPrintable(err));
    }
}

VAKKENWERK_TEST_MAIN(TestBatchOutput)
#include "tst_batchoutput.moc"
