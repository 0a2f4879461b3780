// The board store: names of the cells, done flags and candidates, lookups by
// name, and the reset.

#include "board/boardio.h"
#include "lookupreference.h"
#include "platform/qt/peers.h"
#include "testboard.h"
#include "testdata.h"
#include "testmain.h"

#include <QPushButton>
#include <QtTest>

using namespace testboard;

// Checks the board store through Thoofdblad windows and through the composing functions of board.
// Qt Test runs the private slots, and a slot ending in _data fills the rows for which its namesake
// then runs once each. Where a window is needed, the test function builds its own, so no row or
// test inherits the board another one played. The lookups are compared with an independent walk
// over the window's objects, and the reset with the strings of a clear board.
class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void namesAreComposedAsSpecified_data();
    void namesAreComposedAsSpecified();
    void lookupIgnoresCase_data();
    void lookupIgnoresCase();
    void blockPositionsHoldDigitsRowByRow();
    void startUpLeavesAClearBoard();
    void resetClearsAPlayedBoard();
    void resetLeavesStopAndAgainButtonsAlone();
    void clearedDoneCellStaysDoneUntilReset();
    void windowFindsEveryControlAsAWalkDoes();
    void windowAnswersOtherNamesAsAWalkDoes_data();
    void windowAnswersOtherNamesAsAWalkDoes();
    void namesOutsideAsciiFindNothing_data();
    void namesOutsideAsciiFindNothing();
    void contradictionsNameTheirGroups_data();
    void contradictionsNameTheirGroups();
};

void TestBoard::namesAreComposedAsSpecified_data()
{
    // clang-format off
    QTest::addColumn<QString>("composed");
    QTest::addColumn<QString>("expected");
    // Cells and done flags take the cell number, which runs along the rows from 1: cell (2,1) is 9
    // + 1 = 10. A candidate is named by its place in a grid of 27 by 27, the row followed by a
    // column of two digits. Digit 5 of (1,1) lies at row 2, column 2, giving 202; digit 1 of (4,5)
    // lies at row 3*3+1 = 10, column 4*3+1 = 13, giving 1013.
    QTest::newRow("cell 10") << qString(board::cellName(10)) << "edit10";
    QTest::newRow("done flag of cell 10") << qString(board::doneFlagName(10)) << "checkbox10";
    QTest::newRow("digit 5 of (1,1)") << qString(board::candidateNameOf(1, 1, 5)) << "checkbox202";
    QTest::newRow("digit 1 of (4,5)") << qString(board::candidateNameOf(4, 5, 1)) << "checkbox1013";
    QTest::newRow("digit 9 of (9,9)") << qString(board::candidateNameOf(9, 9, 9)) << "checkbox2727";
    QTest::newRow("cell (9,9)") << qString(board::cellName(board::cellNumber(9, 9))) << "edit81";
    QTest::newRow("cell (2,1)") << qString(board::cellName(board::cellNumber(2, 1))) << "edit10";
    // clang-format on
}

void TestBoard::namesAreComposedAsSpecified()
{
    QFETCH(QString, composed);
    QFETCH(QString, expected);
    QCOMPARE(composed, expected);
}

void TestBoard::lookupIgnoresCase_data()
{
    // clang-format off
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    QTest::newRow("lower cell") << "edit5" << "Edit5";
    QTest::newRow("upper candidate") << "CHECKBOX1013" << "CheckBox1013";
    QTest::newRow("mixed flag") << "cHeCkBoX81" << "CheckBox81";
    QTest::newRow("button") << "STARTKNOP" << "startknop";
    QTest::newRow("label") << "EmailAdres" << "emailadres";
    // Names just past the end: there are 81 cells, and 128 would be row 1, column 28 of a grid
    // with 27 columns. An empty second column means that nothing is found.
    QTest::newRow("no such cell") << "edit82" << "";
    QTest::newRow("no such candidate") << "checkbox128" << "";
    // clang-format on
}

void TestBoard::lookupIgnoresCase()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    Thoofdblad window;
    QObject *component = qtFind(window, asked);
    // A lookup that finds nothing becomes an empty name here, which equals the empty string of the
    // rows without a match.
    QCOMPARE(component ? component->objectName() : QString(), found);
}

void TestBoard::blockPositionsHoldDigitsRowByRow()
{
    // The block of cell (1, 1), walked row by row, is digits 1..9.
    const QStringList expected{"CheckBox101", "CheckBox102", "CheckBox103",
                               "CheckBox201", "CheckBox202", "CheckBox203",
                               "CheckBox301", "CheckBox302", "CheckBox303"};
    Thoofdblad window;
    for (int digit = 1; digit <= 9; ++digit)
        QCOMPARE(candidate(window, 1, 1, digit)->objectName(), expected[digit - 1]);
    // 81 cells, 81 done flags and 81 * 9 = 729 candidates, then the 3 buttons and the label: a
    // control added or lost changes this sum.
    QCOMPARE(namedControls(qtOf(window)).size(), 81 + 81 + 729 + 3 + 1);
}

void TestBoard::startUpLeavesAClearBoard()
{
    Thoofdblad window;
    // These strings hold one character per control, so a failure shows which cell, flag or
    // candidate differs.
    QCOMPARE(cellsText(window), QString(81, u'.'));
    QCOMPARE(doneFlagsText(window), QString(81, u'0'));
    QCOMPARE(candidatesText(window), QString(729, u'1'));
    for (int n = 1; n <= 81; ++n)
        QVERIFY(cell(window, n)->isEnabled());
    QVERIFY(qtOf(window.startknop)->isEnabled());
}

void TestBoard::resetClearsAPlayedBoard()
{
    Thoofdblad window;
    QVERIFY(enter(window, workedexample::puzzle));
    // The count is read straight after the click, so the test relies on the board being filled
    // before click() returns.
    qtOf(window.startknop)->click();
    QCOMPARE(filledCount(window), 81);
    // Disabled by hand, so that the enabled checks below prove the reset's work and don't depend
    // on what the solving left.
    cell(window, 7)->setEnabled(false);
    qtOf(window.startknop)->setEnabled(false);

    // A disabled QPushButton ignores click(), so this also needs the button to be enabled after a
    // solve.
    qtOf(window.opnieuwknop)->click();
    QCOMPARE(cellsText(window), QString(81, u'.'));
    QCOMPARE(doneFlagsText(window), QString(81, u'0'));
    QCOMPARE(candidatesText(window), QString(729, u'1'));
    QVERIFY(cell(window, 7)->isEnabled());
    QVERIFY(qtOf(window.startknop)->isEnabled());
}

void TestBoard::resetLeavesStopAndAgainButtonsAlone()
{
    Thoofdblad window;
    qtOf(window.stopknop)->setEnabled(false);
    qtOf(window.opnieuwknop)->setEnabled(false);
    // Called directly, because a click on the disabled opnieuwknop would do nothing.
    window.initialiseren();
    QVERIFY(!qtOf(window.stopknop)->isEnabled());
    QVERIFY(!qtOf(window.opnieuwknop)->isEnabled());

    // A second round with the two buttons in different states: a reset that simply disabled both
    // would pass the first round.
    qtOf(window.stopknop)->setEnabled(true);
    window.initialiseren();
    QVERIFY(qtOf(window.stopknop)->isEnabled());
    QVERIFY(!qtOf(window.opnieuwknop)->isEnabled());
}

void TestBoard::clearedDoneCellStaysDoneUntilReset()
{
    Thoofdblad window;
    cell(window, 1)->setText(QStringLiteral("5"));
    window.ingevuldcontrole();
    cell(window, 1)->clear();
    // Taken after the text is cleared, so it records an empty cell whose done flag is still set.
    // Both checks below must leave that pair as it is.
    const QString before = snapshot(window);
    window.ingevuldcontrole();
    window.controleuniekperrij();
    QCOMPARE(snapshot(window), before); // never visited again: stays empty
    QVERIFY(doneFlag(window, 1)->isChecked());

    window.initialiseren();
    QVERIFY(!doneFlag(window, 1)->isChecked());
}

// Every named control of the real window, asked for in several cases, is found
// as a walk over the window's object tree finds it.
void TestBoard::windowFindsEveryControlAsAWalkDoes()
{
    Thoofdblad window;
    const QList<QObject *> controls = namedControls(qtOf(window));
    for (QObject *control : controls) {
        for (const QString &asked : caseVariants(control->objectName())) {
            QObject *walked = findByWalk(controls, asked);
            // The walk must give back the very control the name came from; two controls whose
            // names differ only in case would fail here.
            QVERIFY2(walked == control, qPrintable(asked));
            QVERIFY2(qtFind(window, asked) == walked, qPrintable(asked));
        }
    }
}

void TestBoard::windowAnswersOtherNamesAsAWalkDoes_data()
{
    addAskedNames();
}

void TestBoard::windowAnswersOtherNamesAsAWalkDoes()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    Thoofdblad window;
    const QList<QObject *> controls = namedControls(qtOf(window));

    QObject *walked = findByWalk(controls, asked);
    // The walk is first held to the written answer, so the next comparison can't pass with both
    // lookups wrong in the same way.
    QCOMPARE(nameOf(walked), found);
    QCOMPARE(qtFind(window, asked), walked);
}

void TestBoard::namesOutsideAsciiFindNothing_data()
{
    addNamesOutsideAscii();
}

void TestBoard::namesOutsideAsciiFindNothing()
{
    QFETCH(QString, asked);
    Thoofdblad window;
    QCOMPARE(qtFind(window, asked), nullptr);
}

void TestBoard::contradictionsNameTheirGroups_data()
{
    // The givens as (row, column, digit), and the sentences expected. The boxes
    // of rows 3, 6 and 9 and columns 3, 6 and 9 are where a box number worked
    // out one cell off goes wrong.
    QTest::addColumn<QList<QList<int>>>("givens");
    QTest::addColumn<QStringList>("expected");
    // clang-format off
    QTest::newRow("row and box") << QList<QList<int>>{{1, 1, 7}, {1, 2, 7}}
        << QStringList{"r1c1 and r1c2 both hold 7 in row 1 and box 1"};
    QTest::newRow("row only") << QList<QList<int>>{{4, 2, 5}, {4, 9, 5}}
        << QStringList{"r4c2 and r4c9 both hold 5 in row 4"};
    QTest::newRow("column only") << QList<QList<int>>{{1, 6, 2}, {9, 6, 2}}
        << QStringList{"r1c6 and r9c6 both hold 2 in column 6"};
    QTest::newRow("box 1 across its last row") << QList<QList<int>>{{1, 3, 4}, {3, 1, 4}}
        << QStringList{"r1c3 and r3c1 both hold 4 in box 1"};
    QTest::newRow("box 5 across rows 4 and 6") << QList<QList<int>>{{4, 6, 8}, {6, 4, 8}}
        << QStringList{"r4c6 and r6c4 both hold 8 in box 5"};
    QTest::newRow("box 9 across rows 7 and 9") << QList<QList<int>>{{7, 9, 1}, {9, 7, 1}}
        << QStringList{"r7c9 and r9c7 both hold 1 in box 9"};
    // Given in reverse on purpose: the sentence names r2c7 first, by reading order and not by
    // order of entry.
    QTest::newRow("box 3, row 3 and column 9") << QList<QList<int>>{{3, 9, 6}, {2, 7, 6}}
        << QStringList{"r2c7 and r3c9 both hold 6 in box 3"};
    // Boxes 1 and 4. Dividing the row by 3 without first subtracting 1 would put rows 3 and 4 in
    // the same band and report a false pair; the next row does this for columns 6 and 7.
    QTest::newRow("rows 3 and 4 are no box") << QList<QList<int>>{{3, 3, 9}, {4, 2, 9}}
        << QStringList{};
    QTest::newRow("columns 6 and 7 are no box") << QList<QList<int>>{{5, 6, 3}, {6, 7, 3}}
        << QStringList{};
    QTest::newRow("column and box") << QList<QList<int>>{{7, 3, 2}, {9, 3, 2}}
        << QStringList{"r7c3 and r9c3 both hold 2 in column 3 and box 7"};
    // Three cells make three pairs, but r1c5 and r5c1 share no row, column or box, so two
    // sentences remain.
    QTest::newRow("three of a kind, pairs in reading order")
        << QList<QList<int>>{{1, 1, 5}, {1, 5, 5}, {5, 1, 5}}
        << QStringList{"r1c1 and r1c5 both hold 5 in row 1",
                       "r1c1 and r5c1 both hold 5 in column 1"};
    // clang-format on
}

void TestBoard::contradictionsNameTheirGroups()
{
    QFETCH(QList<QList<int>>, givens);
    QFETCH(QStringList, expected);
    // Cells without a given stay empty strings. The index counts from 0, unlike the cell numbers:
    // (4,9) goes to 3 * 9 + 9 - 1 = 35.
    std::vector<String> cells(81);
    for (const QList<int> &given : givens)
        cells[std::size_t((given[0] - 1) * 9 + given[1] - 1)] = IntToStr(given[2]);
    // The whole list is compared, so an extra sentence or another order fails too.
    QCOMPARE(qStringList(board::contradictions(cells)), expected);
}

VAKKENWERK_TEST_MAIN(TestBoard)
#include "tst_board.moc"
