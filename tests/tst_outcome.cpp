// What a run comes to: dead ends (an open cell with no candidate, a digit with
// no place left in a group) and the verdict built on them, on constructed
// boards and on real puzzles spoilt by one wrong given.

#include "board/outcome.h"
#include "platform/qt/peers.h"
#include "testboard.h"
#include "testdata.h"
#include "testmain.h"

#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <array>

using namespace testboard;

namespace {

// A board as plain data: the 81 cells ('.' empty) and, per cell, a set of
// candidate digits as bits 1..9.
struct Board
{
    QString cells;
    std::array<int, 81> candidates{};
};

// The board a fixture gives: each open cell has as candidates the digits that
// no given of its row, column or box holds; then, for every "digit@place"
// of `cleared` (place "r3", "c3", "b3" or "r2c7", digit "*" for all), those
// candidates are taken away.
Board boardOf(const QString &cells, const QStringList &cleared)
{
    Board b{cells, {}};
    for (int i = 0; i < 81; ++i) {
        if (cells[i] != u'.')
            continue;
        int bits = 0x3FE;
        for (int j = 0; j < 81; ++j) {
            const bool peer =
                i / 9 == j / 9 || i % 9 == j % 9 || (i / 27 == j / 27 && i % 9 / 3 == j % 9 / 3);
            if (peer && cells[j] != u'.')
                bits &= ~(1 << cells[j].digitValue());
        }
        b.candidates[i] = bits;
    }
    for (const QString &what : cleared) {
        const QStringList parts = what.split(u'@');
        const int mask = parts[0] == u"*" ? 0x3FE : 1 << parts[0].toInt();
        const QString place = parts[1];
        for (int i = 0; i < 81; ++i) {
            const int r = i / 9 + 1, c = i % 9 + 1, box = (r - 1) / 3 * 3 + (c - 1) / 3 + 1;
            const bool in = place == QStringLiteral("r%1c%2").arg(r).arg(c) ||
                            place == QStringLiteral("r%1").arg(r) ||
                            place == QStringLiteral("c%1").arg(c) ||
                            place == QStringLiteral("b%1").arg(box);
            if (in)
                b.candidates[i] &= ~mask;
        }
    }
    return b;
}

std::optional<board::DeadEnd> deadEndOf(const Board &b)
{
    std::vector<String> texts;
    for (const QChar c : b.cells)
        texts.push_back(c == u'.' ? String() : String(1, c.unicode()));
    return board::firstDeadEnd(texts, [&b](int row, int column, int digit) {
        return (b.candidates[(row - 1) * 9 + column - 1] >> digit & 1) != 0;
    });
}

// This test's own reading of a board after a run, from the cells (81
// characters, '.' empty) and the 729 candidates (0/1, candidate row by
// candidate row): the first dead end as the verdict names it, or nothing.
// Cells in reading order first; then for rows, columns and boxes in turn, each
// 1..9, the digits 1..9.
QString ownDeadEnd(const QString &cells, const QString &candidates)
{
    const auto has = [&](int i, int digit) { // cell i (0..80), digit 1..9
        const int candidateRow = i / 9 * 3 + (digit - 1) / 3;
        const int candidateColumn = i % 9 * 3 + (digit - 1) % 3;
        return candidates[candidateRow * 27 + candidateColumn] == u'1';
    };
    for (int i = 0; i < 81; ++i) {
        if (cells[i] != u'.')
            continue;
        bool any = false;
        for (int digit = 1; digit <= 9; ++digit)
            any = any || has(i, digit);
        if (!any)
            return QStringLiteral("r%1c%2 can hold no digit").arg(i / 9 + 1).arg(i % 9 + 1);
    }
    const char *kinds[] = {"row", "column", "box"};
    for (int kind = 0; kind < 3; ++kind) {
        for (int g = 0; g < 9; ++g) {
            QList<int> members;
            for (int i = 0; i < 81; ++i) {
                const int box = i / 27 * 3 + i % 9 / 3;
                if ((kind == 0 && i / 9 == g) || (kind == 1 && i % 9 == g) ||
                    (kind == 2 && box == g))
                    members << i;
            }
            for (int digit = 1; digit <= 9; ++digit) {
                bool somewhere = false;
                for (const int i : std::as_const(members))
                    somewhere = somewhere || cells[i] == QChar(u'0' + digit) ||
                                (cells[i] == u'.' && has(i, digit));
                if (!somewhere)
                    return QStringLiteral("%1 has no place left in %2 %3")
                        .arg(digit)
                        .arg(QLatin1String(kinds[kind]))
                        .arg(g + 1);
            }
        }
    }
    return QString();
}

using Puzzle = testboard::QqwingPuzzle;

// Whether digit `d` can stand in empty cell i of `givens` without repeating a
// given of its row, column or box.
bool fitsGivens(const QString &givens, int i, QChar d)
{
    for (int j = 0; j < 81; ++j) {
        const bool peer =
            i / 9 == j / 9 || i % 9 == j % 9 || (i / 27 == j / 27 && i % 9 / 3 == j % 9 / 3);
        if (peer && givens[j] == d)
            return false;
    }
    return true;
}

// The issue that a user met: one wrong given (r1c5 = 7) in a book puzzle; the
// run leaves r2c7 without a candidate.
const QString spoilt = QStringLiteral(
    "531070000600195000098000060800060003400803001700020006060000280000419005000080079");

} // namespace

class TestOutcome : public QObject
{
    Q_OBJECT

private slots:
    void deadEnds_data();
    void deadEnds();
    void deadEndOfARealRun();
    void verdicts_data();
    void verdicts();
    void oneWrongGivenIsNoSolutionWhereADeadEndIs();
};

void TestOutcome::deadEnds_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QStringList>("cleared");
    QTest::addColumn<QString>("deadEnd"); // "" for none
    const QString empty(81, u'.');
    QString solvedButOne = workedexample::solution;
    solvedButOne[40] = u'.';
    QString rowOf7 = empty;
    rowOf7[18] = u'7'; // r3c1
    QString repeated = workedexample::solution;
    repeated[1] = repeated[0]; // r1c2 repeats r1c1's 1: 2 is missing from row 1
    // clang-format off
    QTest::newRow("empty board")                << empty << QStringList() << "";
    QTest::newRow("solved board")               << workedexample::solution << QStringList() << "";
    QTest::newRow("one open cell with its digit") << solvedButOne << QStringList() << "";
    QTest::newRow("a cell with no candidate")   << empty << QStringList{"*@r5c5"} << "r5c5 can hold no digit";
    QTest::newRow("the last cell, no candidate") << solvedButOne << QStringList{"*@r5c5"} << "r5c5 can hold no digit";
    QTest::newRow("a digit with no place in a row")    << empty << QStringList{"7@r3"} << "7 has no place left in row 3";
    QTest::newRow("a digit with no place in a column") << empty << QStringList{"7@c3"} << "7 has no place left in column 3";
    QTest::newRow("a digit with no place in a box")    << empty << QStringList{"7@b5"} << "7 has no place left in box 5";
    QTest::newRow("placed in the row, no place needed") << rowOf7 << QStringList{"7@r3"} << "";
    QTest::newRow("rows before columns")        << empty << QStringList{"4@c1", "7@r9"} << "7 has no place left in row 9";
    QTest::newRow("columns before boxes")       << empty << QStringList{"2@b1", "8@c9"} << "8 has no place left in column 9";
    QTest::newRow("lower digit first in a group") << empty << QStringList{"8@r2", "3@r2"} << "3 has no place left in row 2";
    QTest::newRow("cells before digits")        << empty << QStringList{"1@r1", "*@r9c9"} << "r9c9 can hold no digit";
    QTest::newRow("cells in reading order")     << empty << QStringList{"*@r4c1", "*@r3c9"} << "r3c9 can hold no digit";
    QTest::newRow("a full grid with a repeat")  << repeated << QStringList() << "2 has no place left in row 1";
    // clang-format on
}

void TestOutcome::deadEnds()
{
    QFETCH(QString, cells);
    QFETCH(QStringList, cleared);
    QFETCH(QString, deadEnd);
    const auto found = deadEndOf(boardOf(cells, cleared));
    QCOMPARE(found ? qString(board::deadEndText(*found)) : QString(), deadEnd);
}

// The window's board after a real run is read through its controls.
void TestOutcome::deadEndOfARealRun()
{
    Thoofdblad window;
    QVERIFY(enter(window, QString(spoilt).replace(u'0', u'.')));
    qtOf(window.startknop)->click();
    const auto deadEnd = board::firstDeadEnd(window);
    QVERIFY(deadEnd);
    QCOMPARE(qString(board::deadEndText(*deadEnd)), u"r2c7 can hold no digit");
    QCOMPARE(qString(board::deadEndSpoken(*deadEnd)),
             u"rij 2, kolom 7 kan geen cijfer meer bevatten");

    // Taking the last candidate of a cell from the window makes a dead end of it.
    QVERIFY(enter(window, workedexample::puzzle));
    QVERIFY(!board::firstDeadEnd(window));
    for (int digit = 1; digit <= 9; ++digit)
        candidate(window, 9, 9, digit)->setChecked(false);
    QCOMPARE(qString(board::deadEndText(board::firstDeadEnd(window).value())),
             QStringLiteral("r9c9 can hold no digit"));
}

void TestOutcome::verdicts_data()
{
    QTest::addColumn<QString>("puzzle");
    QTest::addColumn<bool>("runReported");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");
    QString clash = workedexample::puzzle;
    clash[0] = u'8'; // as r1c8
    QString thrice = QString(81, u'.');
    thrice[0] = thrice[10] = thrice[20] = u'4'; // box 1, rows and columns apart
    QString repeated = workedexample::solution;
    repeated[1] = repeated[0];
    // clang-format off
    QTest::newRow("solved")         << workedexample::puzzle << false
                                    << "59 filled, solved" << "59 vakken ingevuld, puzzel opgelost";
    QTest::newRow("open")           << "....8.2....8.....3627.1.....8....7.9.73...6..9.6..8..17......5.....6.1..235.9...7"
                                    << false << "15 filled, 39 open" << "15 vakken ingevuld, 39 open";
    QTest::newRow("a dead end")     << QString(spoilt).replace(u'0', u'.') << false
                                    << "43 filled, no solution: r2c7 can hold no digit"
                                    << "43 vakken ingevuld, geen oplossing: rij 2, kolom 7 kan geen cijfer meer bevatten";
    // A digit twice is no solution, whatever else the board shows: givens that
    // contradict, a full grid, after a report too.
    QTest::newRow("givens that contradict") << clash << false
                                    << "51 filled, no solution: 8 stands twice in row 1"
                                    << "51 vakken ingevuld, geen oplossing: 8 staat twee keer in rij 1";
    QTest::newRow("three times")    << thrice << false
                                    << "0 filled, no solution: 4 stands 3 times in box 1"
                                    << "0 vakken ingevuld, geen oplossing: 4 staat 3 keer in vierkant 1";
    QTest::newRow("a full grid with a repeat") << repeated << false
                                    << "0 filled, no solution: 1 stands twice in row 1"
                                    << "0 vakken ingevuld, geen oplossing: 1 staat twee keer in rij 1";
    QTest::newRow("repeat after a report") << clash << true
                                    << "51 filled, no solution: 8 stands twice in row 1"
                                    << "51 vakken ingevuld, geen oplossing: 8 staat twee keer in rij 1";
    // A run that ended in a report is not judged by its candidates.
    QTest::newRow("dead end after a report") << QString(spoilt).replace(u'0', u'.') << true
                                    << "43 filled, 7 open" << "43 vakken ingevuld, 7 open";
    // clang-format on
}

// One verdict, two wordings: the batch companion's and the screen reader's
// say the same of every board.
void TestOutcome::verdicts()
{
    QFETCH(QString, puzzle);
    QFETCH(bool, runReported);
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    Thoofdblad window;
    QVERIFY(enter(window, puzzle));
    const int filledBefore = 81 - int(puzzle.count(u'.'));
    qtOf(window.startknop)->click();
    const board::Verdict got = board::verdict(window, filledBefore, runReported);
    QCOMPARE(qString(got.text()), text);
    QCOMPARE(qString(got.spoken()), spoken);
    QCOMPARE(got.noSolution(), text.contains(u"no solution"));
    QCOMPARE(got.solved(), text.endsWith(u"solved"));
}

// Real puzzles (qqwing's) each spoilt by one wrong given that repeats no given:
// none of them has a solution any more. After a run the verdict says "no
// solution" exactly where this test's own reading of the cells and candidates
// finds a dead end, and names the same one; otherwise it counts the open cells.
void TestOutcome::oneWrongGivenIsNoSolutionWhereADeadEndIs()
{
    const QList<Puzzle> puzzles = testboard::loadQqwingPuzzles();
    QVERIFY(puzzles.size() >= 40);
    QRandomGenerator random(29);
    constexpr int variants = 200;
    int told = 0;
    Thoofdblad window;
    for (int v = 0; v < variants; ++v) {
        const Puzzle &p = puzzles[random.bounded(int(puzzles.size()))];
        int i = 0;
        QChar wrong;
        do {
            i = random.bounded(81);
            wrong = QChar(u'1' + random.bounded(9));
        } while (p.givens[i] != u'.' || wrong == p.solution[i] || !fitsGivens(p.givens, i, wrong));
        QString givens = p.givens;
        givens[i] = wrong;

        const int given = int(81 - givens.count(u'.'));
        QVERIFY(enter(window, givens));
        qtOf(window.startknop)->click();
        const QString own = ownDeadEnd(cellsText(window), candidatesText(window));
        const int open = int(cellsText(window).count(u'.'));
        const QString expected = QStringLiteral("%1 filled, ").arg(81 - open - given) +
                                 (own.isEmpty() ? QStringLiteral("%1 open").arg(open)
                                                : QStringLiteral("no solution: ") + own);
        const board::Verdict got = board::verdict(window, given);
        if (qString(got.text()) != expected)
            qWarning("puzzle %s", qPrintable(givens));
        QCOMPARE(qString(got.text()), expected);
        QCOMPARE(got.noSolution(), !own.isEmpty());
        // No wrong given makes the run fill every cell.
        QVERIFY(open > 0 || !own.isEmpty());
        told += !own.isEmpty();
    }
    qInfo("%d of %d puzzles with one wrong given were told \"no solution\"", told, variants);
}

VAKKENWERK_TEST_MAIN(TestOutcome)
#include "tst_outcome.moc"
