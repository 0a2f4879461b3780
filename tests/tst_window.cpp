// The main window: layout, look (under a dark theme too), key filter, keyboard
// order, buttons, and a maximise that leaves it as it is.

#include "cases.h"
#include "platform/qt/application.h"
#include "platform/qt/checkboxpanel.h"
#include "platform/qt/edit.h"
#include "platform/qt/peers.h"
#include "testboard.h"
#include "testdata.h"
#include "testmain.h"
#include "window/icon.h"
#include "window/layout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace testboard;

namespace {

// Looks a control up by object name and gives its rectangle in the coordinates of the scrolled
// content widget. Scrolling therefore does not change the result, and it compares directly with
// the layout's numbers. The name must belong to an existing check box or widget, since the
// lookup's result is used without a null test.
QRect placeOf(const Thoofdblad &window, const QString &name)
{
    QObject *found = qtFind(window, name);
    // A check box's geometry is relative to the panel that holds it, so the panel's own offset in
    // the content is added. The box is tried first because it needs this different sum.
    if (const auto *box = qobject_cast<QtCheckBox *>(found))
        return box->geometry().translated(box->panel()->mapTo(qtOf(window).widget(), QPoint(0, 0)));
    const auto *control = qobject_cast<QWidget *>(found);
    // mapTo adds up the offsets of the parents in between, so a nested control comes out in
    // content coordinates too.
    return QRect(control->mapTo(qtOf(window).widget(), QPoint(0, 0)), control->size());
}

// Relative luminance and contrast ratio, as accessibility guidelines reckon
// the contrast of text on its background (at least 4.5 to 1 for text).
double luminance(const QColor &color)
{
    // Undoes the sRGB curve for one channel in the range 0 to 1: a short straight piece near
    // black, a power curve above it. A channel at 0.5 gives (0.555 / 1.055) ^ 2.4, about 0.21, far
    // below half the light.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so white comes out as 1 and black as 0.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}
double contrast(const QColor &a, const QColor &b)
{
    // The 0.05 added to both sides keeps the divisor above zero for black. White on black gives
    // 1.05 / 0.05 = 21, the largest ratio possible.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // Lighter over darker, so the order of the arguments does not matter and the result is never
    // below 1.
    return std::max(la, lb) / std::min(la, lb);
}

// A dark colour scheme: white text on dark grey (qt6ct's "darker").
QPalette darkPalette()
{
    // The two arguments are the button and the window colour. Qt derives the remaining roles from
    // them, and the lines below replace those that matter here.
    QPalette dark(QColor(0x42, 0x42, 0x45), QColor(0x22, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    // The calls above name no colour group and so set the disabled group to white as well. The
    // grey has to come after them, or it would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

// The darkest pixel inside a cell's sunken frame, as the cell paints itself.
QColor darkestInside(QWidget *cell)
{
    // grab() has the widget paint itself into a pixmap, so the result shows what the cell's own
    // painting does with its palette.
    const QImage image = cell->grab().toImage();
    QColor darkest = Qt::white;
    // Three pixels are left out on each side, because the dark lines of the frame would otherwise
    // win over the digit. An empty cell gives its background colour.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (luminance(image.pixelColor(x, y)) < luminance(darkest))
                darkest = image.pixelColor(x, y);
    return darkest;
}

} // namespace

// Every test builds its own window, so no board state passes from one to the next. The
// application's palette is shared by them all, and the one test that changes it puts it back. A
// slot ending in _data fills the table for the test of the same name, which then runs once for
// each row.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void controlsStandWhereTheLayoutSays_data();
    void controlsStandWhereTheLayoutSays();
    void captionsAndSettings();
    void clientAreaAndScrollRange();
    void windowCannotBeResizedOrMaximised();
    void chequerByBoxAlsoWhenDisabled();
    void cellsKeepDarkTextUnderADarkTheme_data();
    void cellsKeepDarkTextUnderADarkTheme();
    void maximiseLeavesTheWindowAsItIs_data();
    void maximiseLeavesTheWindowAsItIs();
    void iconPixels();
    void keyFilter_data();
    void keyFilter();
    void deleteKeepsItsUsualBehaviour();
    void keyFilterServesEveryCell();
    void focusStartsInFirstCellAndFollowsKeyboardOrder();
    void startenSolvesThroughARealClick();
    void opnieuwClearsAfterARun();
    void stoppenCloses();
    void screenShowsTheBoardWhereverItIsScrolled_data();
    void screenShowsTheBoardWhereverItIsScrolled();
};

void TestWindow::controlsStandWhereTheLayoutSays_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("first cell") << "Edit1" << QRect(8, 24, 25, 28);
    // Cell 13 is row 2, column 4, as 9 + 4 = 13. Cells stand 32 apart, so it lies three steps
    // right and one step down, at (104, 56).
    QTest::newRow("cell 13") << "Edit13" << QRect(8 + 3 * 32, 24 + 32, 25, 28);
    QTest::newRow("last cell") << "Edit81" << QRect(264, 280, 25, 28);
    QTest::newRow("starten") << "startknop" << QRect(16, 320, 75, 25);
    QTest::newRow("Stoppen") << "stopknop" << QRect(112, 320, 75, 25);
    QTest::newRow("opnieuw") << "opnieuwknop" << QRect(208, 320, 75, 25);
    QTest::newRow("label") << "emailadres" << QRect(48, 8, 173, 13);
    QTest::newRow("first done flag") << "CheckBox1" << QRect(72, 360, 17, 17);
    // Flags stand 16 apart, with 8 extra between boxes. Row 4, column 4 is number 3 * 9 + 4 = 31,
    // three steps and one gap from the first in both directions, at (128, 416).
    QTest::newRow("done flag (4,4)") << "CheckBox31" << QRect(72 + 48 + 8, 360 + 48 + 8, 17, 17);
    QTest::newRow("last done flag") << "CheckBox81" << QRect(216, 504, 17, 17);
    QTest::newRow("first candidate") << "CheckBox101" << QRect(304, 24, 17, 17);
    // The name holds the row, then the column in two digits: 4 and 05. Five columns in means four
    // steps of 16 and one gap of 8, four rows down means three steps and one gap, giving (376,
    // 80).
    QTest::newRow("candidate (4,5)") << "CheckBox405" << QRect(304 + 64 + 8, 24 + 48 + 8, 17, 17);
    // Row and column 27 lie 26 steps of 16 and eight gaps of 8 from the first candidate: 304 + 416
    // + 64 = 784 and 24 + 416 + 64 = 504.
    QTest::newRow("last candidate") << "CheckBox2727" << QRect(784, 504, 17, 17);
    // clang-format on
}

void TestWindow::controlsStandWhereTheLayoutSays()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    Thoofdblad window;
    QCOMPARE(placeOf(window, name), place);
}

void TestWindow::captionsAndSettings()
{
    Thoofdblad window;
    QCOMPARE(qtOf(window).objectName(), QStringLiteral("hoofdblad"));
    QCOMPARE(qtOf(window).windowTitle(), QStringLiteral("Vakkenwerk"));
    QCOMPARE(qtOf(window.startknop)->text(), QStringLiteral("starten"));
    QCOMPARE(qtOf(window.stopknop)->text(), QStringLiteral("Stoppen"));
    QCOMPARE(qtOf(window.opnieuwknop)->text(), QStringLiteral("opnieuw"));
    QVERIFY(qtOf(window.emailadres)->text().endsWith(QStringLiteral("@example.org")));
    QCOMPARE(qtOf(window.emailadres)->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(qtOf(window).font().pixelSize(), 11);
    // The window has not been shown here, so this is the position it was given, before a window
    // manager could move it.
    QCOMPARE(qtOf(window).pos(), QPoint(189, 113));
    for (int n = 1; n <= 81; ++n) {
        // A cell takes one character at most, so typing cannot make a number of two digits.
        QCOMPARE(qobject_cast<QtEdit *>(cell(window, n))->MaxLength(), 1);
        QCOMPARE(cell(window, n)->font().pixelSize(), 16);
        QCOMPARE(cell(window, n)->cursor().shape(), Qt::IBeamCursor); // the text cursor over a cell
        QVERIFY(!doneFlag(window, n)->isEnabled());
    }
    // The grid of 27 by 27 boxes holds the 729 candidates, nine for each of the 81 cells. They are
    // disabled like the done flags, so a click cannot change them.
    for (int P = 1; P <= 27; ++P)
        for (int Q = 1; Q <= 27; ++Q)
            QVERIFY(!qobject_cast<QtCheckBox *>(qtFind(window, board::candidateName(P, Q)))
                         ->isEnabled());
}

void TestWindow::clientAreaAndScrollRange()
{
    Thoofdblad window;
    qtOf(window).show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtOf(window)));
    // The content ends exactly at the far edge of the last candidate: 784 + 17 = 801 and 504 + 17
    // = 521.
    QCOMPARE(qtOf(window).widget()->size(), QSize(801, 521));
    QCOMPARE(qtOf(window).viewport()->size(), QSize(294, 351));
    // A scroll bar's maximum is the part of the content that does not fit: 507 across and 170
    // down.
    QCOMPARE(qtOf(window).horizontalScrollBar()->maximum(), 801 - 294);
    QCOMPARE(qtOf(window).verticalScrollBar()->maximum(), 521 - 351);
    // At start the cells, the label and the buttons are fully in view.
    const QRect visible(QPoint(0, 0), qtOf(window).viewport()->size());
    for (const char *name : {"Edit1", "Edit81", "emailadres", "opnieuwknop"})
        QVERIFY2(visible.contains(placeOf(window, QLatin1String(name))), name);
    // The candidates start at x 304, past the view's width of 294, and the done flags at y 360,
    // past its height of 351.
    QVERIFY(!visible.intersects(placeOf(window, QStringLiteral("CheckBox101"))));
    QVERIFY(!visible.intersects(placeOf(window, QStringLiteral("CheckBox1"))));
}

void TestWindow::windowCannotBeResizedOrMaximised()
{
    Thoofdblad window;
    // Equal minimum and maximum sizes are what fix the window's size.
    QCOMPARE(qtOf(window).minimumSize(), qtOf(window).maximumSize());
    QVERIFY(!(qtOf(window).windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(qtOf(window).windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(qtOf(window).windowFlags() & Qt::WindowCloseButtonHint);
}

void TestWindow::chequerByBoxAlsoWhenDisabled()
{
    Thoofdblad window;
    const QColor green(192, 220, 192);
    const QColor white(255, 255, 255);
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            // Box row and box column are counted from 0, and an even sum is green. Cell (4,4)
            // gives 1 + 1 = 2, green, and cell (1,4) gives 0 + 1 = 1, white. The corners and the
            // centre are green, five boxes in all.
            const bool greenBox = ((R - 1) / 3 + (C - 1) / 3) % 2 == 0;
            const QPalette palette = cell(window, board::cellNumber(R, C))->palette();
            // The disabled group counts as well, because a run disables the cells while it works
            // and the chequer must not flicker.
            for (const auto group : {QPalette::Active, QPalette::Disabled}) {
                const QColor shown = palette.color(group, QPalette::Base);
                // A disabled cell keeps its colour and only greys its text.
                QCOMPARE(shown, greenBox ? green : white);
            }
        }
    }
}

void TestWindow::cellsKeepDarkTextUnderADarkTheme_data()
{
    // The scheme is the desktop's when the program starts, or becomes it while
    // the window is open.
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("green");
    QTest::addColumn<bool>("whileOpen");
    // Two moments, two states and two colours make eight rows.
    for (const bool whileOpen : {false, true}) {
        const char *when = whileOpen ? ", scheme changed while open" : "";
        QTest::addRow("enabled, green%s", when) << true << true << whileOpen;
        QTest::addRow("enabled, white%s", when) << true << false << whileOpen;
        QTest::addRow("greyed, green%s", when) << false << true << whileOpen;
        QTest::addRow("greyed, white%s", when) << false << false << whileOpen;
    }
}

void TestWindow::cellsKeepDarkTextUnderADarkTheme()
{
    QFETCH(bool, enabled);
    QFETCH(bool, green);
    QFETCH(bool, whileOpen);
    const QPalette before = QApplication::palette();
    // A failing check returns from the test at once. The guard restores the application's palette
    // on that path too, so later tests do not run under the dark scheme.
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    if (!whileOpen)
        QApplication::setPalette(darkPalette());

    Thoofdblad window;
    qtOf(window).show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtOf(window)));
    if (whileOpen) {
        // The window is already on screen here, so the new palette has to reach existing cells.
        // Handling the pending events lets the change settle before the colours are read.
        QApplication::setPalette(darkPalette());
        QCoreApplication::processEvents();
    }
    // Proves that the dark scheme really reached the window. Without this the checks below could
    // pass under a light palette and show nothing.
    QCOMPARE(qtOf(window).palette().color(QPalette::Window), darkPalette().color(QPalette::Window));
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            // Each row of the table looks at the cells of one colour only: 45 green or 36 white.
            if (layout::inGreenBox(R, C) != green)
                continue;
            QLineEdit *edit = cell(window, board::cellNumber(R, C));
            // The cell needs a digit, or the darkest pixel found later would be the background
            // itself.
            edit->setText(QStringLiteral("8"));
            edit->setEnabled(enabled);
            const QString where = edit->objectName();
            const QPalette &palette = edit->palette();
            const auto group = enabled ? QPalette::Active : QPalette::Disabled;
            const QColor base = palette.color(group, QPalette::Base);
            const QColor text = palette.color(group, QPalette::Text);
            QCOMPARE(base, green ? qColor(clMoneyGreen) : QColor(Qt::white));
            // Dark text on the light cell; greyed, it lies between the enabled
            // text and the cell.
            const QColor enabledText = palette.color(QPalette::Active, QPalette::Text);
            QVERIFY2(luminance(text) < luminance(base), qPrintable(where));
            if (enabled) {
                QVERIFY2(contrast(text, base) >= 4.5, qPrintable(where));
                // When another window is active, the inactive group is used, and the text must not
                // change colour then.
                QCOMPARE(palette.color(QPalette::Inactive, QPalette::Text), text);
            } else {
                // Together with the check against the cell's colour this puts greyed text strictly
                // between the two: lighter than enabled text, darker than the background.
                QVERIFY2(luminance(text) > luminance(enabledText), qPrintable(where));
            }
            // And the digit is painted so.
            const QColor painted = darkestInside(edit);
            // The palette alone does not prove what is drawn, so the pixels are checked too. The
            // darkest one is taken because smoothed edges blend towards the background. Greyed
            // digits only need to be darker than the cell, with no minimum contrast.
            QVERIFY2(luminance(painted) < luminance(base), qPrintable(where));
            if (enabled)
                QVERIFY2(contrast(painted, base) >= 4.5, qPrintable(where));
        }
    }
}

void TestWindow::maximiseLeavesTheWindowAsItIs_data()
{
    // Asked of the widget, or of its window handle, as a title bar that the
    // toolkit draws itself (on Wayland) asks for it.
    QTest::addColumn<bool>("handle");
    QTest::addColumn<int>("state");
    QTest::newRow("maximised, widget") << false << int(Qt::WindowMaximized);
    QTest::newRow("maximised, window handle") << true << int(Qt::WindowMaximized);
    QTest::newRow("full screen, widget") << false << int(Qt::WindowFullScreen);
    QTest::newRow("full screen, window handle") << true << int(Qt::WindowFullScreen);
}

void TestWindow::maximiseLeavesTheWindowAsItIs()
{
    QFETCH(bool, handle);
    QFETCH(int, state);
    Thoofdblad window;
    qtOf(window).show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtOf(window)));
    // Read only after the window is exposed, so that placement on showing is already part of the
    // value compared later.
    const QRect geometry = qtOf(window).geometry();
    if (handle)
        qtOf(window).windowHandle()->setWindowStates(Qt::WindowState(state));
    else
        qtOf(window).setWindowState(Qt::WindowState(state));
    // A change of state can travel through the window system and come back later. The wait gives
    // both the request and its undoing time to arrive before the checks.
    QTest::qWait(50);
    // The window handle and the widget each keep a state of their own, so both are compared.
    QCOMPARE(qtOf(window).windowHandle()->windowStates(), Qt::WindowStates(Qt::WindowNoState));
    QCOMPARE(qtOf(window).windowState(), Qt::WindowStates(Qt::WindowNoState));
    QCOMPARE(qtOf(window).geometry(), geometry);
    QVERIFY(qtOf(window).isVisible());
}

void TestWindow::iconPixels()
{
    const QImage icon = qImage(vakkenwerkIcon());
    // The size comes first, so the pixel reads below stay inside the image.
    QCOMPARE(icon.size(), QSize(32, 32));
    const QList<int> lines{0, 11, 21, 31};
    const QList<int> columns{1, 11, 21, 31};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The vertical lines run the full height, the horizontal ones stop short of column 0,
            // which stays white throughout. So (0,0) is white, while (1,5) and (5,11) are black.
            const bool black = columns.contains(x) || (lines.contains(y) && x != 0);
            QCOMPARE(icon.pixel(x, y), black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    Thoofdblad window;
    QVERIFY(!qtOf(window).windowIcon().isNull());
    QCOMPARE(
        qtOf(window).windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32),
        icon);
}

void TestWindow::keyFilter_data()
{
    // The table every platform's window runs (tests/cases.h), each character
    // typed by the key that types it here.
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // Turns a character of the shared table into a Qt key code. Digits and letters are reckoned
    // from Key_0 and Key_A, as Qt numbers those keys consecutively.
    const auto keyOf = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9')
            return Qt::Key_0 + (c - u'0');
        if (c >= u'a' && c <= u'z')
            return Qt::Key_A + (c - u'a');
        // Backspace is character 8 and so also lies in the range 1 to 26 tested below. It must be
        // caught here first, or it would become Key_H.
        switch (c) {
        case u'\b':
            return Qt::Key_Backspace;
        case u' ':
            return Qt::Key_Space;
        case u'.':
            return Qt::Key_Period;
        case u'-':
            return Qt::Key_Minus;
        }
        // Control characters follow the alphabet: character 22 gives Key_A + 21, which is Key_V.
        if (c >= 1 && c <= 26)
            return Qt::Key_A + (c - 1); // the control character of Ctrl and a letter
        return 0;                       // a character no key of this keyboard types
    };
    for (const cases::Key &c : cases::keyFilter)
        QTest::newRow(c.name) << qString(c.start) << keyOf(c.key) << QString(QChar(c.key))
                              << qString(c.result);
}

void TestWindow::keyFilter()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, result);
    Thoofdblad window;
    QLineEdit *edit = cell(window, 40);
    edit->setText(start);
    // With the cursor behind the text, Backspace has a character to remove and a typed one is
    // added after what is there.
    edit->end(false);
    // The event carries both the key code and the text, since a line edit inserts the text and
    // uses the code for keys such as Backspace. Sending it directly also works for characters
    // without a key code.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &release);
    QCOMPARE(edit->text(), result);
}

void TestWindow::deleteKeepsItsUsualBehaviour()
{
    Thoofdblad window;
    QLineEdit *edit = cell(window, 40);
    edit->setText(QStringLiteral("6"));
    // Delete removes the character to the right of the cursor, so the cursor must stand before the
    // 6.
    edit->home(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(edit, &press);
    QCOMPARE(edit->text(), QString());
}

void TestWindow::keyFilterServesEveryCell()
{
    Thoofdblad window;
    for (int n = 1; n <= 81; ++n) {
        // A letter, a zero and a space must all be refused. If one got in, the limit of one
        // character would also keep out the digit typed next.
        QTest::keyClicks(cell(window, n), QStringLiteral("a0 "));
        QVERIFY2(cell(window, n)->text().isEmpty(), qPrintable(cell(window, n)->objectName()));
        // The digits run from 1 to 9 and start again: cell 9 gets 9, cell 10 gets 1.
        QTest::keyClicks(cell(window, n), QString::number((n - 1) % 9 + 1));
    }
    QCOMPARE(filledCount(window), 81);
}

void TestWindow::focusStartsInFirstCellAndFollowsKeyboardOrder()
{
    Thoofdblad window;
    qtOf(window).show();
    // Qt reports no focus widget while none of its windows is active, so the window is activated
    // and waited for before focus is read.
    QApplication::setActiveWindow(&qtOf(window));
    QVERIFY(QTest::qWaitForWindowActive(&qtOf(window)));
    QCOMPARE(QApplication::focusWidget(), cell(window, 1));

    // Keys that type nothing keep their usual behaviour: Tab moves on.
    QStringList order;
    // The 81 cells and three buttons make a circle of 84 stops, so the last Tab comes back to the
    // first cell. A check box or label in the chain would shift the names.
    for (int i = 0; i < 84; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QStringList expected;
    // Starts at 2 because the first Tab already leaves cell 1.
    for (int n = 2; n <= 81; ++n)
        expected << QStringLiteral("Edit%1").arg(n);
    expected << "startknop"
             << "stopknop"
             << "opnieuwknop"
             << "Edit1";
    QCOMPARE(order, expected);
}

void TestWindow::startenSolvesThroughARealClick()
{
    Thoofdblad window;
    qtOf(window).show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtOf(window)));
    const auto puzzle = fixtureCells(workedexample::puzzle);
    QVERIFY(puzzle);
    // Only the givens are typed, through the key filter as a user would enter them.
    for (int n = 1; n <= 81; ++n)
        if (!puzzle->at(n - 1).isEmpty())
            QTest::keyClicks(cell(window, n), puzzle->at(n - 1));
    // Confirms that every given arrived, so that a failure after the click belongs to the run and
    // not to the typing.
    QCOMPARE(filledCount(window), 22);

    // The run is finished when the click returns, so the board can be read on the next line
    // without waiting.
    QTest::mouseClick(qtOf(window.startknop), Qt::LeftButton);
    QCOMPARE(cellsText(window), workedexample::solution);
    QVERIFY(inputsEnabled(window));
}

void TestWindow::opnieuwClearsAfterARun()
{
    Thoofdblad window;
    qtOf(window).show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtOf(window)));
    QTest::keyClicks(cell(window, 1), QStringLiteral("5"));
    QTest::mouseClick(qtOf(window.startknop), Qt::LeftButton);
    // A single 5 forces no other cell, so the run marks just that one as done.
    QCOMPARE(doneFlagsText(window).count(u'1'), 1);

    QTest::mouseClick(qtOf(window.opnieuwknop), Qt::LeftButton);
    QCOMPARE(cellsText(window), QString(81, u'.'));
    QCOMPARE(doneFlagsText(window), QString(81, u'0'));
    // Clearing the cells is not enough: all 729 candidates must be set again, or the next puzzle
    // would start with digits ruled out.
    QCOMPARE(candidatesText(window), QString(729, u'1'));
}

void TestWindow::stoppenCloses()
{
    Thoofdblad window;
    qtOf(window).show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtOf(window)));
    // With a digit on the board, closing must still go through at once, without waiting for an
    // answer.
    QTest::keyClicks(cell(window, 1), QStringLiteral("5"));
    QTest::mouseClick(qtOf(window.stopknop), Qt::LeftButton);
    QVERIFY(!qtOf(window).isVisible());
}

// Parts of the board outside the view take no updates until they are scrolled
// into view (see QtForm::updateOnlyInView); what the screen shows must still be
// the board as the window holds it, as a fresh drawing of the window shows it.
void TestWindow::screenShowsTheBoardWhereverItIsScrolled_data()
{
    QTest::addColumn<double>("right"); // how far scrolled, 0 to 1 of the range
    QTest::addColumn<double>("down");
    QTest::addColumn<bool>("beforeTheRun"); // scrolled before the run, or after it
    QTest::addColumn<bool>("thenOpnieuw");  // "opnieuw" pressed after all that
    // clang-format off
    QTest::newRow("candidates in view during the run") << 1.0 << 0.0 << true << false;
    QTest::newRow("candidates come into view after the run") << 1.0 << 0.0 << false << false;
    // Of the ranges 507 and 170 this scrolls 152 across and 85 down. The view then ends at x 445,
    // so the candidates, which start at 304, are cut off partway.
    QTest::newRow("candidates partly in view") << 0.3 << 0.5 << true << false;
    QTest::newRow("candidates come partly into view") << 0.3 << 0.5 << false << false;
    QTest::newRow("done flags in view during the run") << 0.0 << 1.0 << true << false;
    QTest::newRow("done flags come into view after the run") << 0.0 << 1.0 << false << false;
    QTest::newRow("last candidates come into view") << 1.0 << 1.0 << false << false;
    QTest::newRow("nothing of the board's state in view") << 0.0 << 0.0 << true << false;
    QTest::newRow("candidates reset in view") << 1.0 << 0.0 << false << true;
    QTest::newRow("done flags reset in view") << 0.0 << 1.0 << true << true;
    // 0.6 of 507 rounds to 304, which puts the left edge of the candidates exactly at the left
    // edge of the view.
    QTest::newRow("all reset in view") << 0.6 << 1.0 << false << true;
    // clang-format on
}

void TestWindow::screenShowsTheBoardWhereverItIsScrolled()
{
    QFETCH(double, right);
    QFETCH(double, down);
    QFETCH(bool, beforeTheRun);
    QFETCH(bool, thenOpnieuw);
    Thoofdblad window;
    qtOf(window).show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtOf(window)));
    QVERIFY(enter(window, workedexample::puzzle));
    const auto scroll = [&] {
        QScrollBar *across = qtOf(window).horizontalScrollBar();
        QScrollBar *along = qtOf(window).verticalScrollBar();
        across->setValue(qRound(across->maximum() * right));
        along->setValue(qRound(along->maximum() * down));
    };
    if (beforeTheRun)
        scroll();
    // Has the window painted at its present position before the run, so that old pixels are there
    // to be seen if the run fails to update them.
    QApplication::processEvents();
    qtOf(window.startknop)->click();
    if (!beforeTheRun)
        scroll();
    // Lets the repaints caused by the run or by the scrolling happen before the screen is read.
    QApplication::processEvents();
    QCOMPARE(filledCount(window), 81);
    if (thenOpnieuw) {
        qtOf(window.opnieuwknop)->click();
        QApplication::processEvents();
        QCOMPARE(filledCount(window), 0);
    }

    // This takes the pixels the screen really holds, while grab() below paints everything anew. A
    // missing update shows only as a difference between the two, so comparing fresh drawings alone
    // would not find it.
    const QImage onScreen = qtOf(window).screen()->grabWindow(qtOf(window).winId()).toImage();
    const QImage drawnAfresh = qtOf(window).grab().toImage();
    // Both are brought to one pixel format, as images in different formats do not compare equal.
    QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32),
             drawnAfresh.convertToFormat(QImage::Format_RGB32));
}

VAKKENWERK_TEST_MAIN(TestWindow)
#include "tst_window.moc"
