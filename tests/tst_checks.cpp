// Unique-candidate checks: naked singles written and propagated at once,
// hidden singles narrowed to their digit.

#include "testboard.h"
#include "testmain.h"

#include <QtTest>

using namespace testboard;

namespace {

// Leaves only `digits` as candidates of cell (row, column).
void keepOnly(Thoofdblad &window, int row, int column, QList<int> digits)
{
    for (int digit = 1; digit <= 9; ++digit)
        candidate(window, row, column, digit)->setChecked(digits.contains(digit));
}

QList<int> candidatesOf(const Thoofdblad &window, int row, int column)
{
    QList<int> digits;
    for (int digit = 1; digit <= 9; ++digit)
        if (candidate(window, row, column, digit)->isChecked())
            digits << digit;
    return digits;
}

} // namespace

class TestChecks : public QObject
{
    Q_OBJECT

private slots:
    void emptyBoardChangesNothing();
    void hiddenSingleInABoxIsNarrowedThenWrittenByTheRowCheck();
    void nakedSingleIsPropagatedBeforeTheNextCellOfTheGroup_data();
    void nakedSingleIsPropagatedBeforeTheNextCellOfTheGroup();
    void cellWithoutCandidatesIsNeverFilled();
    void doneCellsAreNotCounted();
};

void TestChecks::emptyBoardChangesNothing()
{
    Thoofdblad window;
    const QString before = snapshot(window);
    window.controleuniekpervierkant();
    window.controleuniekperrij();
    window.controleuniekperkolom();
    QCOMPARE(snapshot(window), before);
}

void TestChecks::hiddenSingleInABoxIsNarrowedThenWrittenByTheRowCheck()
{
    // In box (1,1) digit 4 is possible only in cell (2,2), which still has
    // three candidates.
    Thoofdblad window;
    for (int R = 1; R <= 3; ++R)
        for (int C = 1; C <= 3; ++C)
            if (R != 2 || C != 2)
                candidate(window, R, C, 4)->setChecked(false);
    keepOnly(window, 2, 2, {4, 6, 8});

    window.controleuniekpervierkant();
    QCOMPARE(candidatesOf(window, 2, 2), QList<int>{4});
    QCOMPARE(cell(window, 11)->text(), QString());
    QVERIFY(!doneFlag(window, 11)->isChecked());

    window.controleuniekperrij();
    QCOMPARE(cell(window, 11)->text(), QStringLiteral("4"));
    QVERIFY(doneFlag(window, 11)->isChecked());
    QVERIFY(!candidate(window, 2, 9, 4)->isChecked()); // row
    QVERIFY(!candidate(window, 9, 2, 4)->isChecked()); // column
    QVERIFY(candidate(window, 3, 4, 4)->isChecked());  // elsewhere untouched
    QCOMPARE(filledCount(window), 1);
}

void TestChecks::nakedSingleIsPropagatedBeforeTheNextCellOfTheGroup_data()
{
    // The check over boxes, rows or columns.
    QTest::addColumn<QString>("group");
    QTest::newRow("box") << "box";
    QTest::newRow("row") << "row";
    QTest::newRow("column") << "column";
}

void TestChecks::nakedSingleIsPropagatedBeforeTheNextCellOfTheGroup()
{
    // Cell (1,1) has only 9 left; the next cell of its group has 9 and 5.
    // Filling (1,1) rules 9 out there, which leaves 5: the same walk fills it.
    QFETCH(QString, group);
    const bool column = group == u"column";
    const int nextRow = column ? 2 : 1;
    const int nextColumn = column ? 1 : 2;

    Thoofdblad window;
    keepOnly(window, 1, 1, {9});
    keepOnly(window, nextRow, nextColumn, {5, 9});
    if (group == u"box")
        window.controleuniekpervierkant();
    else if (group == u"row")
        window.controleuniekperrij();
    else
        window.controleuniekperkolom();

    QCOMPARE(cell(window, 1)->text(), QStringLiteral("9"));
    QCOMPARE(cell(window, board::cellNumber(nextRow, nextColumn))->text(), QStringLiteral("5"));
    QVERIFY(doneFlag(window, board::cellNumber(nextRow, nextColumn))->isChecked());
    QCOMPARE(filledCount(window), 2);
}

void TestChecks::cellWithoutCandidatesIsNeverFilled()
{
    Thoofdblad window;
    keepOnly(window, 5, 5, {});
    const QString before = snapshot(window);
    window.controleuniekpervierkant();
    window.controleuniekperrij();
    window.controleuniekperkolom();
    QCOMPARE(snapshot(window), before);
}

void TestChecks::doneCellsAreNotCounted()
{
    // Row 1: cell (1,1) is done but keeps its candidate 3 (a cleared text
    // after propagation leaves the block alone); cell (1,9) is the only
    // other cell with 3. The row check must see 3 once, in (1,9).
    Thoofdblad window;
    cell(window, 1)->setText(QStringLiteral("3"));
    window.ingevuldcontrole();
    candidate(window, 1, 9, 3)->setChecked(true); // as if nothing had ruled it out
    keepOnly(window, 1, 9, {1, 2, 3});

    window.controleuniekperrij();
    QCOMPARE(candidatesOf(window, 1, 9), QList<int>{3});
    QCOMPARE(cell(window, 9)->text(), QString()); // narrowed, not written
}

VAKKENWERK_TEST_MAIN(TestChecks)
#include "tst_checks.moc"
