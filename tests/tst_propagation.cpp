// Fill-in propagation: one pass that carries placed digits into the
// candidate grid.

#include "classlib/sysutils.h"
#include "testboard.h"
#include "testmain.h"

#include <QtTest>

using namespace testboard;

namespace {

// The candidate grid of a fresh board with `digit` at (row, column) carried
// through as the rules say: its own block narrowed to the digit and the
// digit ruled out in every other cell of its row, column and box.
QString afterOneDigit(int row, int column, int digit)
{
    QString grid(729, u'1');
    for (int v = 1; v <= 9; ++v)
        if (v != digit)
            grid[candidateIndex(row, column, v)] = u'0';
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            const bool sameBox = (R - 1) / 3 == (row - 1) / 3 && (C - 1) / 3 == (column - 1) / 3;
            const bool other = R != row || C != column;
            if (other && (R == row || C == column || sameBox))
                grid[candidateIndex(R, C, digit)] = u'0';
        }
    }
    return grid;
}

} // namespace

class TestPropagation : public QObject
{
    Q_OBJECT

private slots:
    void emptyBoardChangesNothing();
    void oneDigitIsCarriedThrough_data();
    void oneDigitIsCarriedThrough();
    void aSecondCallChangesNothing();
    void equalDigitsInARowEmptyTheSecondBlock();
    void clearedDigitCandidateLeavesAnEmptyBlock();
    void zeroClearsTheWholeBlockAndNothingElse();
    void textThatIsNoIntegerRaisesAndLeavesCellNotDone();
};

void TestPropagation::emptyBoardChangesNothing()
{
    Thoofdblad window;
    const QString before = snapshot(window);
    window.ingevuldcontrole();
    QCOMPARE(snapshot(window), before);
}

void TestPropagation::oneDigitIsCarriedThrough_data()
{
    // clang-format off
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("digit");
    QTest::newRow("5 top left") << 1 << 1 << 5;
    QTest::newRow("1 in the centre box") << 5 << 5 << 1;
    QTest::newRow("9 bottom right") << 9 << 9 << 9;
    QTest::newRow("3 at (4,8)") << 4 << 8 << 3;
    // clang-format on
}

void TestPropagation::oneDigitIsCarriedThrough()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, digit);
    Thoofdblad window;
    const int n = board::cellNumber(row, column);
    cell(window, n)->setText(QString::number(digit));

    window.ingevuldcontrole();

    QString flags(81, u'0');
    flags[n - 1] = u'1';
    QCOMPARE(doneFlagsText(window), flags);
    QCOMPARE(candidatesText(window), afterOneDigit(row, column, digit));
    QCOMPARE(cell(window, n)->text(), QString::number(digit)); // writes no cell text
    QCOMPARE(filledCount(window), 1);
}

void TestPropagation::aSecondCallChangesNothing()
{
    Thoofdblad window;
    QVERIFY(enter(
        window,
        QStringLiteral(
            "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79")));
    window.ingevuldcontrole();
    const QString after = snapshot(window);
    window.ingevuldcontrole();
    QCOMPARE(snapshot(window), after);
    QCOMPARE(doneFlagsText(window).count(u'1'), 30);
}

void TestPropagation::equalDigitsInARowEmptyTheSecondBlock()
{
    Thoofdblad window;
    cell(window, 1)->setText(QStringLiteral("7"));
    cell(window, 2)->setText(QStringLiteral("7"));

    window.ingevuldcontrole();

    QVERIFY(doneFlag(window, 1)->isChecked());
    QVERIFY(doneFlag(window, 2)->isChecked());
    for (int digit = 1; digit <= 9; ++digit) {
        QCOMPARE(candidate(window, 1, 1, digit)->isChecked(), digit == 7);
        QVERIFY(!candidate(window, 1, 2, digit)->isChecked());
    }
    // Cell 2 then rules its 7 out in its column too, passing over cell 1.
    QString expected = afterOneDigit(1, 1, 7);
    for (int v = 1; v <= 9; ++v)
        expected[candidateIndex(1, 2, v)] = u'0';
    for (int R = 2; R <= 9; ++R)
        expected[candidateIndex(R, 2, 7)] = u'0';
    QCOMPARE(candidatesText(window), expected);
}

void TestPropagation::clearedDigitCandidateLeavesAnEmptyBlock()
{
    Thoofdblad window;
    candidate(window, 3, 6, 4)->setChecked(false); // ruled out earlier
    cell(window, board::cellNumber(3, 6))->setText(QStringLiteral("4"));

    window.ingevuldcontrole();

    for (int digit = 1; digit <= 9; ++digit)
        QVERIFY(!candidate(window, 3, 6, digit)->isChecked());
    QVERIFY(doneFlag(window, board::cellNumber(3, 6))->isChecked());
    QVERIFY(!candidate(window, 3, 1, 4)->isChecked()); // still ruled out for its row
}

void TestPropagation::zeroClearsTheWholeBlockAndNothingElse()
{
    Thoofdblad window;
    const int n = board::cellNumber(2, 3);
    cell(window, n)->setText(QStringLiteral("0"));

    window.ingevuldcontrole();

    QString expected(729, u'1');
    for (int v = 1; v <= 9; ++v)
        expected[candidateIndex(2, 3, v)] = u'0';
    QCOMPARE(candidatesText(window), expected);
    QVERIFY(doneFlag(window, n)->isChecked());
}

void TestPropagation::textThatIsNoIntegerRaisesAndLeavesCellNotDone()
{
    // Box by box: cell 1 is visited before cell 4, cell 5 right after it.
    Thoofdblad window;
    cell(window, 1)->setText(QStringLiteral("5"));
    cell(window, 4)->setText(QStringLiteral("a"));
    cell(window, 5)->setText(QStringLiteral("6"));

    Thoofdblad reference; // only what comes before the bad cell carried through
    cell(reference, 1)->setText(QStringLiteral("5"));
    reference.ingevuldcontrole();
    cell(reference, 4)->setText(QStringLiteral("a"));
    cell(reference, 5)->setText(QStringLiteral("6"));

    try {
        window.ingevuldcontrole();
        QFAIL("no conversion error");
    } catch (const EConvertError &error) {
        QCOMPARE(error.Message(), u"'a' is not a valid integer value");
    }
    QVERIFY(!doneFlag(window, 4)->isChecked());
    QVERIFY(!doneFlag(window, 5)->isChecked());
    QCOMPARE(snapshot(window), snapshot(reference));

    // Once corrected, the next call takes the cell in.
    cell(window, 4)->setText(QStringLiteral("7"));
    window.ingevuldcontrole();
    QVERIFY(doneFlag(window, 4)->isChecked());
    QVERIFY(doneFlag(window, 5)->isChecked());
    QVERIFY(!candidate(window, 1, 9, 7)->isChecked()); // 7 ruled out in its row
}

VAKKENWERK_TEST_MAIN(TestPropagation)
#include "tst_propagation.moc"
