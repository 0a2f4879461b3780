// The program's window on the headless platform: the same case tables as the
// Qt window's (tests/cases.h: the key filter, the conversion errors) and the
// same boards (the worked example, qqwing's puzzles), the reset, and its
// controls found by name without regard to case, with no toolkit under it.

#include "board/board.h"
#include "board/boardio.h"
#include "board/puzzletext.h"
#include "cases.h"
#include "platform/headless/application.h"
#include "platform/headless/controls.h"
#include "platform/headless/form.h"
#include "window/puzzle.h"

#include <QtTest>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the whole puzzle window in memory and compares its state, written out as text, with known
// results. Before each test row a headless application is created that collects error reports; the
// test then builds its own window, fills cells, clicks buttons and reads the board back. The
// tables come from shared cases or from a CSV file, and the helpers turn those strings into boards
// and back into QString, so that a failed comparison prints readable text. The application has to
// exist before the window and outlive it.
QString q(StringView text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The 81 cells of a fixture ("." empty), or none (the test fails) if it is
// mistyped.
std::optional<std::vector<String>> fixture(std::string_view cells)
{
    String error;
    auto parsed = board::parsePuzzle(FromUtf8(cells), false, &error);
    // qFail records the failure but does not leave the calling test, so each caller still has to
    // check the optional before using it.
    if (!parsed)
        QTest::qFail(qPrintable(QStringLiteral("mistyped fixture: ") + q(error)), __FILE__,
                     __LINE__);
    return parsed;
}

// Cells are numbered from 1 to 81. The cast is unchecked and relies on the window having been
// built on the headless platform, which init() sets up.
headless::Edit &cellOf(const Thoofdblad &window, int n)
{
    return *static_cast<headless::Edit *>(board::cell(window, n));
}

struct QqwingPuzzle
{
    std::string difficulty;
    std::string givens;
    std::string solution;
};

// The puzzles of tests/data/qqwing.csv (difficulty, givens, solution).
std::vector<QqwingPuzzle> loadQqwingPuzzles()
{
    std::ifstream file(VAKKENWERK_TEST_DATA "/qqwing.csv");
    std::vector<QqwingPuzzle> puzzles;
    std::string line;
    while (std::getline(file, line)) {
        // Fields are split at bare commas, without quoting. In "easy,G,S" the commas are at 4 and
        // 6, so the givens are substr(5, 1) and the solution runs to the end of the line. A line
        // with fewer than two commas is skipped.
        const std::size_t first = line.find(',');
        const std::size_t second = line.find(',', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        // A third comma ends the solution, so further columns are ignored.
        const std::size_t third = line.find(',', second + 1);
        puzzles.push_back(
            {line.substr(0, first), line.substr(first + 1, second - first - 1),
             line.substr(second + 1,
                         third == std::string::npos ? std::string::npos : third - second - 1)});
    }
    return puzzles;
}

// Counts only filled cells that contradict the solution; an empty cell is not an error. For
// example, "1.3" against "124" gives 1. The comparison stops at the shorter text.
int wrongDigits(const String &cells, const std::string &solution)
{
    int wrong = 0;
    for (std::size_t i = 0; i < cells.size() && i < solution.size(); ++i)
        wrong += cells[i] != u'.' && cells[i] != Char(solution[i]);
    return wrong;
}

} // namespace

class TestHeadlessWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAreTheHeadlessPlatformsFoundByName();
    void workedExampleInOneRun();
    void qqwingPuzzles_data();
    void qqwingPuzzles();
    void keyFilter_data();
    void keyFilter();
    void conversionErrorIsReportedAndInputsComeBack_data();
    void conversionErrorIsReportedAndInputsComeBack();
    void opnieuwClearsAfterARun();

private:
    // Replaced for each test row, so no application state carries over from one row to the next.
    std::unique_ptr<headless::Application> m_application;
    QStringList m_reports; // "text|where"
};

// QtTest calls this before every test row, so the application is in place when the test constructs
// its window.
void TestHeadlessWindow::init()
{
    m_application = std::make_unique<headless::Application>();
    m_application->SetTitle(u"vakkenwerk");
    m_application->SetReporter(
        [this](StringView text, StringView where) { m_reports << q(text) + u'|' + q(where); });
    // The test object is shared by all rows, so reports left by an earlier row have to go.
    m_reports.clear();
}

// Runs after the test function has returned, early on a failed check or not, so its local window
// is already destroyed when the application goes.
void TestHeadlessWindow::cleanup()
{
    m_application.reset();
}

void TestHeadlessWindow::controlsAreTheHeadlessPlatformsFoundByName()
{
    Thoofdblad window;
    auto *peer = dynamic_cast<headless::Form *>(&window.Peer());
    QVERIFY(peer);
    QCOMPARE(q(peer->Caption()), QStringLiteral("Vakkenwerk"));
    // 81 cells, 81 done flags, 729 candidates, three buttons and the label.
    QCOMPARE(peer->Controls().size(), std::size_t(81 + 81 + 729 + 3 + 1));
    // The names mix upper and lower case on purpose: the lookup must ignore case.
    for (const char16_t *name : {u"edit1", u"EDIT81", u"CheckBox2727", u"checkbox1", u"STARTKNOP",
                                 u"opnieuwknop", u"Stopknop", u"EmailAdres"})
        QVERIFY2(window.FindComponent(name), qPrintable(q(name)));
    QVERIFY(!window.FindComponent(u"edit82"));
    QVERIFY(dynamic_cast<headless::Edit *>(window.FindComponent(u"edit40")));
    QVERIFY(dynamic_cast<headless::CheckBox *>(window.FindComponent(u"checkbox405")));
    QCOMPARE(static_cast<TButton *>(window.FindComponent(u"startknop")), window.startknop);
}

void TestHeadlessWindow::workedExampleInOneRun()
{
    Thoofdblad window;
    const auto puzzle = fixture(VAKKENWERK_EXAMPLE_PUZZLE);
    QVERIFY(puzzle);
    board::enterPuzzle(window, *puzzle);
    window.startknop->Click();
    QCOMPARE(q(board::cellsText(window)), QStringLiteral(VAKKENWERK_EXAMPLE_SOLUTION));
    QCOMPARE(q(board::doneFlagsText(window)), QString(81, u'1'));
    const std::string solution = VAKKENWERK_EXAMPLE_SOLUTION;
    // In a solved cell only the box of its own digit stays checked. Cells are stored row by row:
    // row 4, column 5 is index 3 * 9 + 4 = 31.
    for (int R = 1; R <= 9; ++R)
        for (int C = 1; C <= 9; ++C)
            for (int digit = 1; digit <= 9; ++digit)
                QCOMPARE(board::candidate(window, R, C, digit)->Checked(),
                         solution[std::size_t((R - 1) * 9 + C - 1)] == char('0' + digit));
    QVERIFY(board::inputsEnabled(window));
    QVERIFY(m_reports.isEmpty());
}

void TestHeadlessWindow::qqwingPuzzles_data()
{
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<QString>("givens");
    QTest::addColumn<QString>("solution");
    const std::vector<QqwingPuzzle> puzzles = loadQqwingPuzzles();
    // An unreadable CSV file yields an empty list, which must fail here instead of passing with
    // nothing tested.
    QVERIFY(!puzzles.empty());
    int i = 0;
    for (const QqwingPuzzle &p : puzzles)
        QTest::addRow("%d %s", ++i, p.difficulty.c_str())
            << QString::fromStdString(p.difficulty) << QString::fromStdString(p.givens)
            << QString::fromStdString(p.solution);
}

// As on the Qt window (tst_solverun): no digit differs from qqwing's solution,
// the simple and easy puzzles come out filled, and a second run changes
// nothing.
void TestHeadlessWindow::qqwingPuzzles()
{
    QFETCH(QString, difficulty);
    QFETCH(QString, givens);
    QFETCH(QString, solution);
    Thoofdblad window;
    const auto cells = fixture(givens.toStdString());
    QVERIFY(cells);
    board::enterPuzzle(window, *cells);
    window.startknop->Click();
    // The state is kept before the second click, because that click works on the same window.
    const String after = board::stateText(window);
    const String filled = board::cellsText(window);
    QCOMPARE(wrongDigits(filled, solution.toStdString()), 0);
    // Harder puzzles may keep empty cells, so for them only the digits that were filled in are
    // checked.
    if (difficulty == u"simple" || difficulty == u"easy")
        QCOMPARE(q(filled), solution);
    window.startknop->Click();
    QVERIFY(board::stateText(window) == after);
}

void TestHeadlessWindow::keyFilter_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("result");
    for (const cases::Key &c : cases::keyFilter)
        QTest::newRow(c.name) << q(c.start) << int(c.key) << q(c.result);
}

void TestHeadlessWindow::keyFilter()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, result);
    Thoofdblad window;
    headless::Edit &cell = cellOf(window, 40);
    // SetText puts the starting content in place; only the key that follows is the one under test.
    cell.SetText(start.toStdU16String());
    cell.Type(Char(key));
    QCOMPARE(q(cell.Text()), result);
}

void TestHeadlessWindow::conversionErrorIsReportedAndInputsComeBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("report");
    for (const cases::Conversion &c : cases::conversionErrors)
        QTest::newRow(c.name) << q(c.text) << q(c.report);
}

void TestHeadlessWindow::conversionErrorIsReportedAndInputsComeBack()
{
    QFETCH(QString, text);
    QFETCH(QString, report);
    Thoofdblad window;
    const auto puzzle = fixture(VAKKENWERK_EXAMPLE_PUZZLE);
    QVERIFY(puzzle);
    board::enterPuzzle(window, *puzzle);
    const int bad = board::cellNumber(cases::conversionRow, cases::conversionColumn);
    cellOf(window, bad).Paste(text.toStdU16String());
    // Confirms that the cell took the text whole, so that the run really starts with the bad
    // value.
    QCOMPARE(q(cellOf(window, bad).Text()), text);

    window.startknop->Click();

    QCOMPARE(m_reports.size(), 1);
    // Only the part before the first '|' is compared; where the error was reported is left open.
    QCOMPARE(m_reports[0].section(u'|', 0, 0), report);
    QVERIFY(board::inputsEnabled(window));
    QVERIFY(!board::doneFlag(window, bad)->Checked());
    QVERIFY(board::doneFlag(window, 1 + 2)->Checked()); // the store keeps what was done
    QCOMPARE(q(cellOf(window, bad).Text()), text);

    // Corrected, the next run takes the cell in and finishes the puzzle.
    cellOf(window, bad).SetText(u"4");
    window.startknop->Click();
    // The count is still 1, so the second run added no report of its own.
    QCOMPARE(m_reports.size(), 1);
    QCOMPARE(q(board::cellsText(window)), QStringLiteral(VAKKENWERK_EXAMPLE_SOLUTION));
}

void TestHeadlessWindow::opnieuwClearsAfterARun()
{
    Thoofdblad window;
    cellOf(window, 1).Type(u'5');
    window.startknop->Click();
    // A lone 5 settles no other cell, so exactly one done flag is set.
    QCOMPARE(q(board::doneFlagsText(window)).count(u'1'), 1);

    window.opnieuwknop->Click();
    QCOMPARE(q(board::cellsText(window)), QString(81, u'.'));
    QCOMPARE(q(board::doneFlagsText(window)), QString(81, u'0'));
    // After the reset every digit is possible again in every cell: 81 * 9 = 729 checked boxes.
    QCOMPARE(q(board::candidatesText(window)), QString(729, u'1'));
    QVERIFY(board::inputsEnabled(window));
    QVERIFY(window.startknop->Enabled());
}

// The guiless main creates only a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestHeadlessWindow)
#include "tst_headlesswindow.moc"
