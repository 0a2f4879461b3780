// The solve run behind "starten": locking, 81 passes, unlocking, and the
// conversion error path.

#include "cases.h"
#include "platform/qt/application.h"
#include "platform/qt/peers.h"
#include "reportcatcher.h"
#include "testboard.h"
#include "testdata.h"
#include "testmain.h"

#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace testboard;

namespace {

using Puzzle = QqwingPuzzle;

// Cells holding a digit that differs from the solution.
int wrongDigits(const QString &cells, const QString &solution)
{
    int wrong = 0;
    // A '.' in cells is skipped, so a half-solved board without mistakes gives 0: "5.4" against
    // "534" counts 0, "5.7" counts 1. Both strings must hold 81 characters, as indexes 0 to 80 are
    // read.
    for (int i = 0; i < 81; ++i)
        if (cells[i] != u'.' && cells[i] != solution[i])
            ++wrong;
    return wrong;
}

} // namespace

class TestSolveRun : public QObject
{
    Q_OBJECT

private slots:
    void workedExamplePassByPass();
    void workedExampleInOneRun();
    void inputsAreLockedWhileTheRunWorks();
    void lockingAndUnlockingRepaintEachControlOnce();
    void emptyBoardChangesNothing();
    void secondRunContinuesAndTakesInTypedDigits();
    void duplicateDigitEndsNormally();
    void textThatIsNoIntegerIsReportedAndInputsComeBack_data();
    void textThatIsNoIntegerIsReportedAndInputsComeBack();
    void qqwingPuzzles_data();
    void qqwingPuzzles();
};

void TestSolveRun::workedExamplePassByPass()
{
    Thoofdblad window;
    QVERIFY(enter(window, workedexample::puzzle));
    // From 22 givens the first pass places 14 digits (36), the second 32 (68) and the third the
    // last 13 (81). Changing the order in which a pass works can shift these counts even when the
    // solution stays right.
    onePass(window);
    QCOMPARE(filledCount(window), 36);
    QCOMPARE(cellsText(window), workedexample::afterPass1);
    onePass(window);
    QCOMPARE(filledCount(window), 68);
    onePass(window);
    QCOMPARE(cellsText(window), workedexample::solution);

    // A fourth pass must leave the snapshot as it was, because a full run goes on making passes
    // after the puzzle is solved.
    const QString afterThree = snapshot(window);
    onePass(window);
    QCOMPARE(snapshot(window), afterThree);
}

void TestSolveRun::workedExampleInOneRun()
{
    ReportCatcher catcher;
    Thoofdblad window;
    QVERIFY(enter(window, workedexample::puzzle));
    qtOf(window.startknop)->click();
    QCOMPARE(cellsText(window), workedexample::solution);
    QCOMPARE(doneFlagsText(window), QString(81, u'1'));
    const auto solution = fixtureCells(workedexample::solution);
    QVERIFY(solution);
    for (int R = 1; R <= 9; ++R)
        for (int C = 1; C <= 9; ++C)
            for (int digit = 1; digit <= 9; ++digit)
                QCOMPARE(candidate(window, R, C, digit)->isChecked(),
                         solution->at(board::cellNumber(R, C) - 1) == QString::number(digit));
    QVERIFY(inputsEnabled(window));
    QVERIFY(catcher.reports.isEmpty());
}

void TestSolveRun::inputsAreLockedWhileTheRunWorks()
{
    // A queued call runs at the run's first message point, when the inputs
    // must already be locked and nothing solved yet.
    Thoofdblad window;
    QVERIFY(enter(window, workedexample::puzzle));
    bool lockedAtStart = false;
    int filledAtStart = -1;
    QTimer::singleShot(0, &qtOf(window), [&] {
        lockedAtStart = !qtOf(window.startknop)->isEnabled() &&
                        !qtOf(window.stopknop)->isEnabled() &&
                        !qtOf(window.opnieuwknop)->isEnabled();
        for (int n = 1; n <= 81; ++n)
            lockedAtStart = lockedAtStart && !cell(window, n)->isEnabled();
        filledAtStart = filledCount(window);
    });
    qtOf(window.startknop)->click();
    QVERIFY(lockedAtStart);
    QCOMPARE(filledAtStart, 22);
    QVERIFY(inputsEnabled(window));
}

// The run's disabling and enabling of the 84 inputs make one repaint each, of
// the area where they changed, dirtied at once: every cell and button is
// painted once at each of the two message points, what did not change (the
// label above the cells) not at all, and the region painted is one piece for
// the cells rather than one for each.
void TestSolveRun::lockingAndUnlockingRepaintEachControlOnce()
{
    Thoofdblad window;
    qtOf(window).show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtOf(window)));
    QVERIFY(enter(window, workedexample::puzzle));
    QCoreApplication::processEvents(); // the reset's repaint is not the run's

    struct PaintCounter : QObject
    {
        QHash<const QObject *, int> paints;
        QList<QRegion> regions; // of the content's paints
        const QObject *content = nullptr;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                ++paints[watched];
                if (watched == content)
                    regions.append(static_cast<QPaintEvent *>(event)->region());
            }
            return false;
        }
    } counter;
    counter.content = qtOf(window).widget();
    qApp->installEventFilter(&counter);
    qtOf(window.startknop)->click();
    qApp->removeEventFilter(&counter);

    QCOMPARE(cellsText(window), workedexample::solution);
    for (int n = 1; n <= 81; ++n)
        QVERIFY2(counter.paints.value(cell(window, n)) == 2,
                 qPrintable(QStringLiteral("cell %1 painted %2 times")
                                .arg(n)
                                .arg(counter.paints.value(cell(window, n)))));
    for (const QPushButton *button :
         {qtOf(window.startknop), qtOf(window.stopknop), qtOf(window.opnieuwknop)})
        QCOMPARE(counter.paints.value(button), 2);
    QCOMPARE(counter.paints.value(qtOf(window.emailadres)), 0);
    // One region for the lot at each point: the cells' block as one rectangle
    // and each button's own, not 84 pieces.
    QCOMPARE(counter.regions.size(), 2);
    for (const QRegion &region : std::as_const(counter.regions)) {
        QVERIFY2(region.rectCount() <= 4, qPrintable(QString::number(region.rectCount())));
        for (int n = 1; n <= 81; ++n)
            QVERIFY(region.contains(cell(window, n)->geometry().translated(
                cell(window, n)->parentWidget()->mapTo(qtOf(window).widget(), QPoint(0, 0)))));
    }
}

void TestSolveRun::emptyBoardChangesNothing()
{
    ReportCatcher catcher;
    Thoofdblad window;
    const QString before = snapshot(window);
    qtOf(window.startknop)->click();
    QCOMPARE(snapshot(window), before);
    QVERIFY(inputsEnabled(window));
    QVERIFY(catcher.reports.isEmpty());
}

void TestSolveRun::secondRunContinuesAndTakesInTypedDigits()
{
    const QList<Puzzle> puzzles = loadQqwingPuzzles();
    const auto hard = std::find_if(puzzles.begin(), puzzles.end(), [](const Puzzle &p) {
        return p.difficulty == QStringLiteral("expert");
    });
    QVERIFY(hard != puzzles.end());

    Thoofdblad window;
    QVERIFY(enter(window, hard->givens));
    qtOf(window.startknop)->click();
    const QString first = cellsText(window);
    QVERIFY2(first.contains(u'.'), "the expert puzzle should need more than singles");

    // A run on top changes nothing more...
    const QString state = snapshot(window);
    qtOf(window.startknop)->click();
    QCOMPARE(snapshot(window), state);

    // ...until the user types a digit; the next run takes it in and goes on
    // from where the first left off.
    const int empty = first.indexOf(u'.');
    cell(window, empty + 1)->setText(hard->solution.mid(empty, 1));
    qtOf(window.startknop)->click();
    const QString second = cellsText(window);
    QVERIFY(doneFlag(window, empty + 1)->isChecked());
    QVERIFY(filledCount(window) > 81 - first.count(u'.'));
    QCOMPARE(wrongDigits(second, hard->solution), 0);
    for (int i = 0; i < 81; ++i)
        if (first[i] != u'.')
            QCOMPARE(second[i], first[i]);
}

void TestSolveRun::duplicateDigitEndsNormally()
{
    ReportCatcher catcher;
    Thoofdblad window;
    QString puzzle = workedexample::puzzle;
    puzzle[1] = u'3'; // a second 3 in row 1
    QVERIFY(enter(window, puzzle));
    qtOf(window.startknop)->click();
    QVERIFY(catcher.reports.isEmpty());
    QVERIFY(inputsEnabled(window));
    QVERIFY(cellsText(window).contains(u'.'));
    for (int digit = 1; digit <= 9; ++digit) // the later duplicate's block ran out
        QVERIFY(!candidate(window, 1, 3, digit)->isChecked());
}

// The table every platform's window runs (tests/cases.h).
void TestSolveRun::textThatIsNoIntegerIsReportedAndInputsComeBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("report");
    for (const cases::Conversion &c : cases::conversionErrors)
        QTest::newRow(c.name) << qString(c.text) << qString(c.report);
}

void TestSolveRun::textThatIsNoIntegerIsReportedAndInputsComeBack()
{
    QFETCH(QString, text);
    QFETCH(QString, report);
    ReportCatcher catcher;
    Thoofdblad window;
    QVERIFY(enter(window, workedexample::puzzle));
    const int bad = board::cellNumber(cases::conversionRow, cases::conversionColumn);
    cell(window, bad)->setText(text);
    QCOMPARE(cell(window, bad)->text(), text);

    qtOf(window.startknop)->click();

    QCOMPARE(catcher.reports, QStringList{QStringLiteral("vakkenwerk|") + report});
    QVERIFY(inputsEnabled(window));
    QVERIFY(!doneFlag(window, bad)->isChecked());
    QVERIFY(doneFlag(window, 1 + 2)->isChecked()); // the store keeps what was done
    QCOMPARE(cell(window, bad)->text(), text);

    // Corrected, the next run takes the cell in and finishes the puzzle.
    cell(window, bad)->setText(QStringLiteral("4"));
    qtOf(window.startknop)->click();
    QCOMPARE(catcher.reports.size(), 1);
    QCOMPARE(cellsText(window), workedexample::solution);
}

void TestSolveRun::qqwingPuzzles_data()
{
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<QString>("givens");
    QTest::addColumn<QString>("solution");
    const QList<Puzzle> puzzles = loadQqwingPuzzles();
    QVERIFY(!puzzles.isEmpty());
    int i = 0;
    // Many puzzles share a difficulty; the running number, from 1, keeps the row names distinct.
    for (const Puzzle &p : puzzles)
        QTest::addRow("%d %s", ++i, qPrintable(p.difficulty))
            << p.difficulty << p.givens << p.solution;
}

void TestSolveRun::qqwingPuzzles()
{
    QFETCH(QString, difficulty);
    QFETCH(QString, givens);
    QFETCH(QString, solution);
    Thoofdblad window;
    QVERIFY(enter(window, givens));
    qtOf(window.startknop)->click();
    const QString after = snapshot(window);

    QCOMPARE(wrongDigits(cellsText(window), solution), 0);
    if (difficulty == QStringLiteral("simple") || difficulty == QStringLiteral("easy"))
        QCOMPARE(cellsText(window), solution);
    qtOf(window.startknop)->click();
    QCOMPARE(snapshot(window), after);
}

// The .moc include after this is needed because the Q_OBJECT class is declared in a .cpp and not
// in a header.
VAKKENWERK_TEST_MAIN(TestSolveRun)
#include "tst_solverun.moc"
