// The headless platform on its own, under a small window of the class library
// made for the test (StandIn): its controls found by name, the edit's rule
// (the class library's, classlib/characters.h) and key filter, clicks dropped while a run holds the
// window, the error report, the close, and a stand-in board's reset.

#include "classlib/componentname.h"
#include "platform/headless/application.h"
#include "platform/headless/controls.h"
#include "platform/headless/form.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// The length goes along with the pointer, since a view need not end in a zero and may hold one in
// its middle.
QString q(StringView text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The other way round. The size is passed here too, so that text with a NUL inside, as the tests
// of the rule use, arrives whole and not cut at the NUL.
String s(const QString &text)
{
    return String(reinterpret_cast<const Char *>(text.utf16()), std::size_t(text.size()));
}

// A window shaped as the program's, small: three cells in a row panel with a
// key filter (digits 1-9 and backspace), nine candidates, three done flags,
// "starten" (a run that reads the cells as numbers and ticks their done flags,
// trying meanwhile what a person might: a click, a key), "opnieuw" (the
// reset), and a label.
class StandIn : public TForm
{
public:
    static constexpr int cellCount = 3;
    static constexpr int candidateCount = 9;

    // Every control has to exist before the closing reset(), which looks them up by name and
    // writes to "starten". That call also counts, so a new window starts with `resets` at 1.
    StandIn() : TForm(u"hoofdblad")
    {
        Peer().SetCaption(u"Vakkenwerk");
        Peer().SetFont({u"MS Sans Serif", -11});
        Peer().SetPosition(189, 113);
        TPanel *row = CreatePanel({8, 8, 90, 30}, TPanelKind::Controls, {u"MS Sans Serif", -16});
        for (int n = 1; n <= cellCount; ++n) {
            // The place is relative to the row panel: cell 2 comes at x = (2 - 1) * 30 = 30, which
            // peerKeepsWhatTheWindowWasTold checks.
            TEdit *cell =
                CreateEdit(ComponentName(u"Edit", n).toString(), {(n - 1) * 30, 0, 30, 30}, row);
            cell->SetMaxLength(1);
            // The filter gets the key by reference and may change it. It sees typed keys only;
            // pastes and the program's writes go around it.
            cell->OnKeyPress = [this](TObject *sender, Char &key) { keyFilter(sender, key); };
        }
        TPanel *boxes = CreatePanel({300, 8, 120, 120}, TPanelKind::CheckBoxes, {}, true);
        // Candidates are numbered from 101 to keep their names apart from the done flags,
        // CheckBox1 to CheckBox3. They fill rows of three: k = 5 gives column 4 % 3 = 1 and row 4
        // / 3 = 1, so it stands at (13, 13).
        for (int k = 1; k <= candidateCount; ++k)
            CreateCheckBox(ComponentName(u"CheckBox", 100 + k).toString(),
                           {(k - 1) % 3 * 13, (k - 1) / 3 * 13, 13, 13}, boxes);
        // These have no panel and stand on the window itself, at y = 500, below the client height
        // of 351 that is set further down.
        for (int k = 1; k <= cellCount; ++k)
            CreateCheckBox(ComponentName(u"CheckBox", k).toString(), {8 + 20 * k, 500, 13, 13});
        startknop = CreateButton(u"startknop", {8, 48, 75, 25}, u"starten");
        startknop->OnClick = [this](TObject *) { run(); };
        opnieuwknop = CreateButton(u"opnieuwknop", {88, 48, 75, 25}, u"opnieuw");
        opnieuwknop->OnClick = [this](TObject *) { reset(); };
        CreateLabel(u"emailadres", {8, 80, 200, 13}, u"adres", clRed);
        Peer().FixLayout(294, 351);
        reset();
    }

    // Finds the cell by a name in small letters though it was made as "Edit1", so it leans on the
    // lookup's disregard of case. The cast is unchecked and n must be 1 to cellCount: for a name
    // there is not, the lookup gives null, and callers use the result without looking.
    TEdit *cell(int n) const
    {
        return static_cast<TEdit *>(FindComponent(ComponentName(u"edit", n)));
    }
    // Takes two ranges of numbers: 1 to 3 for the done flags and 101 to 109 for the candidates.
    // Anything else gives null.
    TCheckBox *checkBox(int k) const
    {
        return static_cast<TCheckBox *>(FindComponent(ComponentName(u"checkbox", k)));
    }

    // The board store's reset, in small: every candidate set, every done flag
    // clear, every cell empty and enabled, "starten" enabled.
    void reset()
    {
        // Held until the function returns. Typed keys, pastes and clicks are dropped meanwhile,
        // but the program's own SetText below still gets through.
        RunHold hold(RunHold::Announcing::First);
        for (int k = 1; k <= candidateCount; ++k)
            checkBox(100 + k)->SetChecked(true);
        for (int n = 1; n <= cellCount; ++n) {
            checkBox(n)->SetChecked(false);
            cell(n)->SetText(u"");
            cell(n)->SetEnabled(true);
        }
        startknop->SetEnabled(true);
        // Counts the constructor's call as well, so a test compares with a number read beforehand
        // and not with zero.
        ++resets;
    }

    // Asked once for each Close(); the answer false leaves the window open and visible.
    bool CloseQuery() override
    {
        ++closeQueries;
        return mayClose;
    }

    TButton *startknop = nullptr;
    TButton *opnieuwknop = nullptr;
    // A test sets this to choose the answer CloseQuery gives.
    bool mayClose = true;
    int closeQueries = 0;
    int resets = 0;
    int runs = 0;
    // What a run tries while it holds the window.
    std::function<void()> duringRun;

private:
    // Setting the key to 0 is how it is refused: '7' and backspace pass unchanged, '0' and 'a'
    // become 0 and leave the text as it was.
    void keyFilter(TObject *, Char &key)
    {
        if (!((key >= u'1' && key <= u'9') || key == u'\b'))
            key = 0;
    }

    void run()
    {
        // Lives to the end of the function, the early return after an error included, so no way
        // out leaves the window held.
        RunHold hold;
        ++runs;
        // All cells are shut before duringRun is called, so what it tries meets disabled cells as
        // well as the hold.
        for (int n = 1; n <= cellCount; ++n)
            cell(n)->SetEnabled(false);
        // An empty function would throw when called, and most tests set none.
        if (duringRun)
            duringRun();
        for (int n = 1; n <= cellCount; ++n) {
            TEdit *edit = cell(n);
            // Enabled before the conversion, so that a cell whose text turns out not to be a
            // number is open again when the run stops there.
            edit->SetEnabled(true);
            // An empty cell is no error: it is passed over, and its done flag is left as it was.
            if (!edit->Text().empty()) {
                try {
                    StrToInt(edit->Text());
                } catch (const std::exception &error) {
                    // The error is caught here and not left to the button's click, because only
                    // here is the cell known: n = 2 gives "vak 2". The run stops at the first such
                    // cell, so it reports at most one error, and flags ticked before it stay
                    // ticked.
                    Application().HandleException(error, u"vak " + IntToStr(n));
                    return;
                }
                // Reached only when the conversion did not throw, so a ticked flag means the cell
                // held a number.
                checkBox(n)->SetChecked(true);
            }
        }
    }
};

// Opens up Type and Paste, which stand for the person at the keyboard. The cast holds because the
// headless application made the window's controls; n must name a cell there is, since the pointer
// is dereferenced at once.
headless::Edit &headlessCell(const StandIn &window, int n)
{
    return *static_cast<headless::Edit *>(window.cell(n));
}

// What a cell of the headless platform may hold, judged by Qt's own character
// data rather than the class library's: no control or format character, no
// white space, no half of a surrogate pair, no mark without its letter, at
// most `maxLength` characters (0: any number), each a code point with the
// marks after it, two regional indicators making one flag. (Not Qt's boundary
// finder: Qt 6.4's breaks a flag that follows an emoji in two.)
QString ruleBroken(const QString &text, int maxLength)
{
    // Counts characters as a person would, not UTF-16 units: "5😀" is three units and two
    // characters.
    int characters = 0;
    int indicatorsInARow = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t codePoint = c.unicode();
        // A whole pair is read as one code point and i moves on to its second half, so a position
        // reported below for such a character is that of the second half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            // Comes here for a high half with no low half after it, the end of the text included,
            // and for a low half with no high half before it.
            return QStringLiteral("half a pair at %1").arg(i);
        }
        const QChar::Category category = QChar::category(codePoint);
        const bool mark = QChar::isMark(codePoint);
        // A mark is at fault only while no character has been counted; after a letter it belongs
        // to that letter.
        if (QChar::isSpace(codePoint) || category == QChar::Other_Control ||
            category == QChar::Other_Format || (characters == 0 && mark))
            return QStringLiteral("U+%1 at %2").arg(codePoint, 4, 16, QChar(u'0')).arg(i);
        const bool indicator = codePoint >= 0x1F1E6 && codePoint <= 0x1F1FF;
        // Anything but an indicator, a mark too, starts the count afresh, so that pairs are formed
        // only of neighbours.
        indicatorsInARow = indicator ? indicatorsInARow + 1 : 0;
        // Adds one for each character that begins. A mark adds nothing, nor does the second
        // indicator of a pair: one flag counts 1, and three indicators in a row count 2.
        characters += !mark && !(indicator && indicatorsInARow % 2 == 0);
    }
    if (maxLength > 0 && characters > maxLength)
        return QStringLiteral("%1 characters, at most %2").arg(characters).arg(maxLength);
    // An empty string means that the rule is kept; callers test for just that.
    return {};
}

} // namespace

// Each test gets an application and a window of its own from init(), and cleanup() takes them
// down. The test class object itself lives on from test to test, so what its members hold must be
// renewed there.
class TestHeadless : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAreFoundByNameWithoutRegardToCase_data();
    void controlsAreFoundByNameWithoutRegardToCase();
    void peerKeepsWhatTheWindowWasTold();
    void textIsHeldToTheRule_data();
    void textIsHeldToTheRule();
    void keysPassTheFilter_data();
    void keysPassTheFilter();
    void backspaceErasesAWholeCharacter_data();
    void backspaceErasesAWholeCharacter();
    void inputIsDroppedWhileDisabledOrHeld();
    void changesAreFollowedByOnChange();
    void ruleHoldsWhateverArrives();
    void clickDuringARunIsDropped();
    void disabledButtonTakesNoClick();
    void conversionErrorGoesToTheReporter();
    void errorsOfHandlersGoToTheReporter();
    void closeAsksCloseQuery();
    void focusGoesToEnabledControlsOnly();
    void resetClearsTheBoard();
    void applicationMadeForAWhileGivesWay();
    void batchRunsWithoutADisplay();

private:
    // Holds copies, since the views given to a reporter need not outlive the call.
    struct Report
    {
        QString text;
        QString where;
    };
    // The application this test made, whichever one the class library's Application() gives at the
    // moment.
    headless::Application &application() { return *m_application; }

    // Declared before the window, so that it would also be destroyed after it, the order cleanup()
    // keeps.
    std::unique_ptr<headless::Application> m_application;
    std::unique_ptr<StandIn> m_window;
    std::vector<Report> m_reports;
};

// Qt Test calls this before each test function and again for each row of its data, so no row sees
// what an earlier one left in the window.
void TestHeadless::init()
{
    // Has to come before the window, whose peer and controls are made by the application in force.
    m_application = std::make_unique<headless::Application>();
    m_application->SetTitle(u"vakkenwerk");
    m_application->SetReporter([this](StringView text, StringView where) {
        m_reports.push_back({q(text), q(where)});
    });
    // The vector outlasts a test; without this the counts of reports would include those of
    // earlier tests.
    m_reports.clear();
    m_window = std::make_unique<StandIn>();
}

// The window goes first, while the application that made its controls is still there.
void TestHeadless::cleanup()
{
    m_window.reset();
    m_application.reset();
}

void TestHeadless::controlsAreFoundByNameWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("name");
    // The name as made differs from the name asked for in most rows, which shows that the control
    // keeps its own spelling.
    QTest::addColumn<QString>("found"); // the name it was made with, or empty for none
    QTest::newRow("as made") << "Edit1"
                             << "Edit1";
    QTest::newRow("small letters") << "edit3"
                                   << "Edit3";
    QTest::newRow("capitals") << "EDIT2"
                              << "Edit2";
    QTest::newRow("check box, mixed case") << "cHeCkBoX109"
                                           << "CheckBox109";
    QTest::newRow("done flag") << "CHECKBOX1"
                               << "CheckBox1";
    QTest::newRow("button, by the walk") << "StartKnop"
                                         << "startknop";
    QTest::newRow("label") << "EMAILADRES"
                           << "emailadres";
    QTest::newRow("a cell there is not") << "Edit4"
                                         << "";
    // The number must be written as in the name: "01" is not taken for 1.
    QTest::newRow("leading zero") << "Edit01"
                                  << "";
    QTest::newRow("a letter outside ASCII") << QStringLiteral("Ed\u0130t1") << "";
    QTest::newRow("trailing blank") << "startknop "
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestHeadless::controlsAreFoundByNameWithoutRegardToCase()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    TComponent *component = m_window->FindComponent(s(name));
    if (found.isEmpty()) {
        QVERIFY(!component);
        return;
    }
    QVERIFY(component);
    QCOMPARE(q(component->Name()), found);
    // Made by the headless platform, owned by the window's peer.
    auto &peer = static_cast<headless::Form &>(m_window->Peer());
    // Compares addresses, not names, so a second control of the same name would not do.
    bool owned = false;
    for (const auto &control : peer.Controls())
        owned |= control.get() == component;
    QVERIFY(owned);
}

void TestHeadless::peerKeepsWhatTheWindowWasTold()
{
    auto &peer = static_cast<headless::Form &>(m_window->Peer());
    QCOMPARE(&peer.Owner(), m_window.get());
    QCOMPARE(q(peer.Caption()), QStringLiteral("Vakkenwerk"));
    QCOMPARE(q(peer.Font().Name), QStringLiteral("MS Sans Serif"));
    QCOMPARE(peer.Font().Height, -11);
    QCOMPARE(peer.Left(), 189);
    QCOMPARE(peer.Top(), 113);
    QCOMPARE(peer.ClientWidth(), 294);
    QCOMPARE(peer.ClientHeight(), 351);
    // Making a window does not show it; only Show() does.
    QVERIFY(!peer.Visible());
    m_window->Show();
    QVERIFY(peer.Visible());

    // The keyboard order is the order of making.
    QStringList names;
    // The two panels are not in this list: the first was made before Edit1 and the second between
    // Edit3 and CheckBox101, yet these four follow one another.
    for (const auto &control : peer.Controls())
        names << q(control->Name());
    QCOMPARE(names.mid(0, 4), (QStringList{"Edit1", "Edit2", "Edit3", "CheckBox101"}));
    QCOMPARE(names.mid(names.size() - 3), (QStringList{"startknop", "opnieuwknop", "emailadres"}));

    const auto &cell = headlessCell(*m_window, 2);
    // Measured from the row panel's corner, not the window's, which would give 38 and 8.
    QCOMPARE(cell.Place(), (TBounds{30, 0, 30, 30}));
    auto *row = static_cast<headless::Panel *>(cell.Panel());
    QVERIFY(row);
    QCOMPARE(row->Kind(), TPanelKind::Controls);
    QCOMPARE(row->Font().Height, -16);
    auto *button = static_cast<headless::Button *>(m_window->startknop);
    QCOMPARE(q(button->Caption()), QStringLiteral("starten"));
    auto *label = static_cast<headless::Label *>(m_window->FindComponent(u"emailadres"));
    QCOMPARE(label->Color(), clRed);
    QCOMPARE(q(label->Caption()), QStringLiteral("adres"));
}

void TestHeadless::textIsHeldToTheRule_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a digit") << 1 << "5"
                             << "5";
    QTest::newRow("two digits, room for one") << 1 << "56"
                                              << "5";
    QTest::newRow("a letter") << 1 << "x"
                              << "x";
    // Two UTF-16 units but one character, so it fits a room of one; the 7 after it does not.
    QTest::newRow("an emoji whole") << 1 << QStringLiteral("😀7") << QStringLiteral("😀");
    QTest::newRow("half an emoji") << 1 << QString(QChar(0xD83D)) << "";
    // Text is kept up to the first thing refused and no further: the 5 is good in itself but
    // stands behind the stray half.
    QTest::newRow("the other half first") << 1 << QString(QChar(0xDE00)) + "5"
                                          << "";
    QTest::newRow("a line break first") << 1 << "\n5"
                                        << "";
    QTest::newRow("cut at a line break") << 3 << "45\n6"
                                         << "45";
    QTest::newRow("a blank") << 1 << " 5"
                             << "";
    QTest::newRow("a no-break space") << 1 << QStringLiteral("\u00a0") << "";
    // Were the joiner only left out, "56" would fit the room of two. The text ends at it instead.
    QTest::newRow("a joiner after a digit") << 2 << QStringLiteral("5\u200d6") << "5";
    // Here the edit is stricter than ruleBroken, which takes this selector for a mark and would
    // let it stand after the digit.
    QTest::newRow("a variation selector") << 2 << QStringLiteral("5\ufe0f") << "5";
    QTest::newRow("NUL") << 1 << QString(QChar(0)) << "";
    QTest::newRow("DEL") << 1 << "\x7f"
                         << "";
    QTest::newRow("a C1 control") << 1 << QStringLiteral("\u0085") << "";
    // A limit of 0 means no limit, not no room.
    QTest::newRow("no limit") << 0 << "123456789"
                              << "123456789";
    QTest::newRow("empty") << 1 << ""
                           << "";
}

void TestHeadless::textIsHeldToTheRule()
{
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    // Both rounds use the same cell, so the limit, the text and the enabled state are all set anew
    // at the start of each.
    for (const bool disabled : {false, true}) {
        headless::Edit &cell = headlessCell(*m_window, 1);
        cell.SetMaxLength(maxLength);
        cell.SetText(u"");
        cell.SetEnabled(!disabled);
        // The program's own write is taken even while the edit is disabled.
        cell.SetText(s(text));
        QCOMPARE(q(cell.Text()), kept);
        // A paste into the empty edit keeps the same (when it takes input).
        cell.SetEnabled(true);
        // Emptied first, because a paste adds to what is there and the cell may already be full
        // from the write above.
        cell.SetText(u"");
        cell.Paste(s(text));
        QCOMPARE(q(cell.Text()), kept);
    }
    // A shorter limit cuts what the edit holds.
    headless::Edit &cell = headlessCell(*m_window, 2);
    cell.SetMaxLength(0);
    cell.SetText(u"123");
    // Cuts from the end: of "123" the first character stays.
    cell.SetMaxLength(1);
    QCOMPARE(q(cell.Text()), QStringLiteral("1"));
}

void TestHeadless::keysPassTheFilter_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("a digit") << "7"
                             << "7";
    QTest::newRow("zero is refused") << "0"
                                     << "";
    QTest::newRow("a letter is refused") << "a"
                                         << "";
    QTest::newRow("a full cell takes no more") << "78"
                                               << "7";
    QTest::newRow("backspace erases") << "7\b"
                                      << "";
    QTest::newRow("backspace, then a digit") << "7\b3"
                                             << "3";
    // Backspace passes the filter but finds nothing to erase, and the digit after it is still
    // taken.
    QTest::newRow("backspace on an empty cell") << "\b\b5"
                                                << "5";
    QTest::newRow("a control character is refused") << "\x16"
                                                    << "";
    // Each key is judged by itself, so the 4 gets in after the refused blank. In a paste of " 5"
    // the blank ends the text and nothing is kept.
    QTest::newRow("a blank is refused") << " 4"
                                        << "4";
}

void TestHeadless::keysPassTheFilter()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    headless::Edit &cell = headlessCell(*m_window, 1);
    // The keys go in one UTF-16 unit at a time, which is enough here as the rows hold nothing
    // beyond that.
    for (const QChar key : keys)
        cell.Type(key.unicode());
    QCOMPARE(q(cell.Text()), text);

    // Without a filter the edit's own rule still holds: a letter, no control
    // character, no more than its room.
    headless::Edit &plain = headlessCell(*m_window, 3);
    plain.OnKeyPress = nullptr;
    // The control character and the blank are refused, "a" is taken and "b" finds the cell full.
    // The blank also ends the \x16 escape, which would otherwise swallow the letters as hex
    // digits.
    for (const QChar key : QStringLiteral("\x16 ab"))
        plain.Type(key.unicode());
    QCOMPARE(q(plain.Text()), QStringLiteral("a"));
}

void TestHeadless::backspaceErasesAWholeCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");
    QTest::newRow("an emoji") << QStringLiteral("😀") << "";
    QTest::newRow("a letter with its accent") << QStringLiteral("e\u0301") << "";
    // Two regional indicators, four UTF-16 units in all, and a single backspace must take the lot.
    QTest::newRow("a flag") << QStringLiteral("🇳🇱") << "";
    QTest::newRow("the last of two") << QStringLiteral("5😀") << "5";
}

void TestHeadless::backspaceErasesAWholeCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    headless::Edit &cell = headlessCell(*m_window, 1);
    // One of the rows holds two characters, which the usual limit of one would cut.
    cell.SetMaxLength(0);
    // Pasted, as the key filter would refuse an emoji or a letter, and Type takes a single UTF-16
    // unit.
    cell.Paste(s(text));
    QCOMPARE(q(cell.Text()), text);
    cell.Type(u'\b');
    QCOMPARE(q(cell.Text()), left);
}

void TestHeadless::inputIsDroppedWhileDisabledOrHeld()
{
    headless::Edit &cell = headlessCell(*m_window, 1);
    cell.SetEnabled(false);
    cell.Type(u'5');
    cell.Paste(u"6");
    QCOMPARE(q(cell.Text()), QString());
    cell.SetEnabled(true);
    {
        RunHold hold;
        cell.Type(u'5');
        cell.Paste(u"6");
        QCOMPARE(q(cell.Text()), QString());
        cell.SetText(u"7"); // the run's own write
        QCOMPARE(q(cell.Text()), QStringLiteral("7"));
    }
    // The cell is full with the "7" written during the hold, so it has to be erased before a "5"
    // fits. That both keys work shows the hold ended with its block.
    cell.Type(u'\b');
    cell.Type(u'5');
    QCOMPARE(q(cell.Text()), QStringLiteral("5"));
}

void TestHeadless::changesAreFollowedByOnChange()
{
    headless::Edit &cell = headlessCell(*m_window, 1);
    QStringList seen;
    // The handler reads the text back, so this also checks that OnChange comes after the new text
    // is in place and not before.
    cell.OnChange = [&](TObject *sender) {
        QCOMPARE(sender, static_cast<TObject *>(&cell));
        seen << q(cell.Text());
    };
    cell.Type(u'5');    // a change
    cell.Type(u'6');    // none: full
    cell.Type(u'a');    // none: filtered
    cell.SetText(u"5"); // none: the same
    // Replacing "5" by "8" is one change: an empty text in between would show up in the list.
    cell.SetText(u"8");
    cell.Type(u'\b');
    cell.Type(u'\b'); // none: empty
    QCOMPARE(seen, (QStringList{"5", "8", ""}));
}

// Random sequences of what can reach an edit (keys, pastes, the program's
// writes, limits, disabling, a run's hold), the rule judged after each step by
// Qt's character data; the shortest failing sequence is printed.
void TestHeadless::ruleHoldsWhateverArrives()
{
    // The order counts: nextStep draws a number below 6 for the kind, and the names printed on a
    // failure are looked up by it.
    enum Kind
    {
        Type,
        Paste,
        Write,
        Limit,
        Enable,
        Hold
    };
    // Each step carries both a text and a number, and its kind decides which is used.
    struct Step
    {
        Kind kind;
        QString text;
        int number;
    };
    // The two halves of an emoji are listed apart as well, so a drawn text may hold a stray half
    // or happen to join them into a whole one.
    const QStringList pieces{
        "5",
        "9",
        "a",
        "Z",
        QStringLiteral("é"),
        " ",
        "\n",
        "\t",
        "\b",
        QString(QChar(0)),
        "\x7f",
        QStringLiteral("\u0085"),
        QStringLiteral("\u00a0"),
        QStringLiteral("\u200d"),
        QStringLiteral("\u200b"),
        QStringLiteral("\ufe0f"),
        QStringLiteral("\u2028"),
        QStringLiteral("\u3000"),
        QStringLiteral("\ufeff"),
        QStringLiteral("😀"),
        QString(QChar(0xD83D)),
        QString(QChar(0xDE00)),
        QStringLiteral("\U000E0041"),
        QStringLiteral("\u0301"),
        QStringLiteral("🇳🇱"),
        QStringLiteral("\u2800"),
    };
    // A fixed seed gives the same sequences on each run, so a failure can be repeated.
    std::mt19937 random(20270104);
    // A plain remainder and not a standard distribution, whose results may differ from one library
    // to another. `below` must be above zero.
    const auto draw = [&](int below) { return int(random() % unsigned(below)); };
    const auto nextStep = [&]() {
        Step step{Kind(draw(6)), {}, 0};
        // One to four pieces, never none: a Type step reads the first unit of the text.
        const int length = 1 + draw(4);
        for (int i = 0; i < length; ++i)
            step.text += pieces.at(draw(int(pieces.size())));
        // From 0 to 3. As a limit, 0 means none; for Enable, 0 and 2 enable and 1 and 3 disable.
        step.number = draw(4);
        return step;
    };
    // The first fault of `steps` on a fresh edit, or empty.
    const auto faultOf = [&](const std::vector<Step> &steps) -> QString {
        StandIn window;
        headless::Edit &edit = headlessCell(window, 1);
        // The window's filter would refuse nearly all of the pieces before the edit's own rule
        // came to judge them.
        edit.OnKeyPress = nullptr;
        // Declared after the window, so whichever way the function returns, the hold is released
        // before the window goes.
        std::unique_ptr<RunHold> hold;
        // Follows the edit's limit by hand, starting from the 1 that StandIn's constructor sets.
        int maxLength = 1;
        int changes = 0;
        edit.OnChange = [&](TObject *) { ++changes; };
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            const QString before = q(edit.Text());
            const int changesBefore = changes;
            // Read before the step, as Enable and Hold steps change it.
            const bool takesInput = edit.Enabled() && !hold;
            switch (step.kind) {
            case Type:
                // Only the first unit is typed, so for an emoji that is its high half alone.
                edit.Type(step.text.at(0).unicode());
                break;
            case Paste:
                edit.Paste(s(step.text));
                break;
            case Write:
                edit.SetText(s(step.text));
                break;
            case Limit:
                maxLength = step.number;
                edit.SetMaxLength(maxLength);
                break;
            case Enable:
                edit.SetEnabled(step.number % 2 == 0);
                break;
            case Hold:
                // Each Hold step turns the hold over: the first takes it, the next lets it go.
                if (hold)
                    hold.reset();
                else
                    hold = std::make_unique<RunHold>();
                break;
            }
            const QString after = q(edit.Text());
            const QString broken = ruleBroken(after, maxLength);
            if (!broken.isEmpty())
                return QStringLiteral("step %1: %2").arg(i + 1).arg(broken);
            if (!takesInput && (step.kind == Type || step.kind == Paste) && after != before)
                return QStringLiteral("step %1: input taken while disabled or held").arg(i + 1);
            // Holds both ways: a changed text needs a call of OnChange, and an unchanged one must
            // have none.
            if ((after != before) != (changes != changesBefore))
                return QStringLiteral("step %1: OnChange %2 a change")
                    .arg(i + 1)
                    .arg(after != before ? "missed" : "without");
            // What is kept of a write must be its beginning. A write refused as a whole leaves an
            // empty text, which passes, as any text starts with the empty one.
            if (step.kind == Write && !step.text.startsWith(after))
                return QStringLiteral("step %1: the write kept what it was not given").arg(i + 1);
        }
        return {};
    };
    constexpr int sequences = 2000;
    constexpr int length = 30;
    for (int n = 0; n < sequences; ++n) {
        std::vector<Step> steps;
        for (int i = 0; i < length; ++i)
            steps.push_back(nextStep());
        if (faultOf(steps).isEmpty())
            continue;
        // Shortened: steps left out one at a time while the fault stays.
        for (std::size_t i = steps.size(); i-- > 0;) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + std::ptrdiff_t(i));
            if (!faultOf(fewer).isEmpty())
                steps = fewer;
        }
        QStringList lines;
        const char *names[] = {"type", "paste", "write", "limit", "enable", "hold"};
        for (const Step &step : steps) {
            QString shown;
            // Written as escapes, since many of the pieces cannot be seen in print.
            for (const QChar c : step.text)
                shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            lines << QStringLiteral("  %1 \"%2\" %3").arg(names[step.kind], shown).arg(step.number);
        }
        // The fault is worked out again for the shortened steps, so that the step number in it
        // fits the list printed below.
        QFAIL(qPrintable(QStringLiteral("sequence %1: %2\nshortest (%3 steps):\n%4")
                             .arg(n)
                             .arg(faultOf(steps))
                             .arg(steps.size())
                             .arg(lines.join(u'\n'))));
    }
}

void TestHeadless::clickDuringARunIsDropped()
{
    const int resetsBefore = m_window->resets;
    // Stays at -1 if duringRun is not called or gives up early, and then the comparisons below
    // fail.
    int resetsDuring = -1;
    int runsDuring = -1;
    int runsStarted = 0;
    m_window->duringRun = [&] {
        if (++runsStarted > 1)
            return; // a click carried out after all: counted below, not followed
        // A failing check here leaves only the lambda, but it still marks the test as failed.
        QVERIFY(RunHold::holding());
        // "opnieuw" and "starten" again, and a key into a cell, all dropped.
        m_window->opnieuwknop->Click();
        m_window->startknop->Click();
        headlessCell(*m_window, 1).Type(u'3');
        resetsDuring = m_window->resets;
        runsDuring = m_window->runs;
    };
    headlessCell(*m_window, 1).Type(u'4');
    m_window->startknop->Click();
    // Click() carries out the handler before it returns, so the counts can be compared at once.
    QCOMPARE(runsDuring, 1);
    QCOMPARE(resetsDuring, resetsBefore);
    QCOMPARE(m_window->runs, 1);
    QCOMPARE(m_window->resets, resetsBefore);
    QCOMPARE(q(m_window->cell(1)->Text()), QStringLiteral("4"));
    QVERIFY(!RunHold::holding());
    // Nothing was kept to be carried out afterwards, and a click now is.
    m_window->duringRun = nullptr;
    m_window->opnieuwknop->Click();
    QCOMPARE(m_window->resets, resetsBefore + 1);
}

void TestHeadless::disabledButtonTakesNoClick()
{
    m_window->startknop->SetEnabled(false);
    m_window->startknop->Click();
    QCOMPARE(m_window->runs, 0);
    m_window->startknop->SetEnabled(true);
    m_window->startknop->Click();
    QCOMPARE(m_window->runs, 1);
}

void TestHeadless::conversionErrorGoesToTheReporter()
{
    // A pasted letter passes no filter; the run's conversion reports it, with
    // where it is, and the inputs come back.
    headlessCell(*m_window, 1).Type(u'4');
    // The filter would have refused the letter as a key, while the edit's own rule allows it.
    headlessCell(*m_window, 2).Paste(u"x");
    m_window->startknop->Click();
    QCOMPARE(m_reports.size(), std::size_t(1));
    QCOMPARE(m_reports[0].text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(m_reports[0].where, QStringLiteral("vak 2"));
    // Cell 1 was converted before the run stopped at cell 2, so its flag stays ticked.
    QVERIFY(m_window->checkBox(1)->Checked());
    QVERIFY(!m_window->checkBox(2)->Checked());
    QVERIFY(m_window->cell(1)->Enabled());
    QVERIFY(m_window->cell(2)->Enabled());
}

void TestHeadless::errorsOfHandlersGoToTheReporter()
{
    // Three kinds of throw: a standard exception, something that is no exception at all, and the
    // class library's own, this last from a key handler instead of a click.
    m_window->opnieuwknop->OnClick = [](TObject *) { throw std::runtime_error("Out of cheese"); };
    m_window->opnieuwknop->Click();
    m_window->startknop->OnClick = [](TObject *) { throw 42; };
    m_window->startknop->Click();
    headless::Edit &cell = headlessCell(*m_window, 1);
    cell.OnKeyPress = [](TObject *, Char &) { throw Exception(u"Kan niet."); };
    cell.Type(u'5');
    QCOMPARE(m_reports.size(), std::size_t(3));
    // A full stop is added where the message has none; "Kan niet." below already has one and gets
    // no second.
    QCOMPARE(m_reports[0].text, QStringLiteral("Out of cheese."));
    QCOMPARE(m_reports[1].text, QStringLiteral("Unknown error."));
    QCOMPARE(m_reports[2].text, QStringLiteral("Kan niet."));
    // An error that escapes a handler comes without a place; only run() names one.
    QCOMPARE(m_reports[0].where, QString());
    // The reporter set before comes back.
    const headless::Application::Reporter previous = application().SetReporter(nullptr);
    QVERIFY(bool(previous));
    // This call does the putting back as well as the check: what it replaces is the null set just
    // before.
    QVERIFY(!application().SetReporter(previous));
}

void TestHeadless::closeAsksCloseQuery()
{
    auto &peer = static_cast<headless::Form &>(m_window->Peer());
    m_window->Show();
    m_window->mayClose = false;
    m_window->Close();
    // One question for each Close(), whatever the answer; the second call below brings the count
    // to 2.
    QCOMPARE(m_window->closeQueries, 1);
    QVERIFY(peer.Visible());
    QVERIFY(!peer.Closed());
    m_window->mayClose = true;
    m_window->Close();
    QCOMPARE(m_window->closeQueries, 2);
    QVERIFY(!peer.Visible());
    QVERIFY(peer.Closed());
}

void TestHeadless::focusGoesToEnabledControlsOnly()
{
    auto &peer = static_cast<headless::Form &>(m_window->Peer());
    QVERIFY(!peer.Focused());
    m_window->cell(2)->SetFocus();
    QCOMPARE(peer.Focused(), static_cast<TControl *>(m_window->cell(2)));
    m_window->cell(2)->SetEnabled(false); // a run disables the cell that has the focus
    // Disabling the control takes its focus away, and it does not move on to another control.
    QVERIFY(!peer.Focused());
    // On a disabled control this is passed over without an error.
    m_window->cell(2)->SetFocus();
    QVERIFY(!peer.Focused());
}

void TestHeadless::resetClearsTheBoard()
{
    // What follows spoils each kind of state the reset must restore: texts, a candidate, done
    // flags, and the enabled state of a cell and of "starten".
    headlessCell(*m_window, 1).Type(u'4');
    headlessCell(*m_window, 3).Paste(u"9");
    m_window->checkBox(105)->SetChecked(false);
    // Ticks the done flags of cells 1 and 3; cell 2 is empty and is passed over.
    m_window->startknop->Click();
    QVERIFY(m_window->checkBox(1)->Checked());
    // Comes after the run, which would have enabled the cell again.
    m_window->cell(2)->SetEnabled(false);
    m_window->startknop->SetEnabled(false);

    m_window->opnieuwknop->Click();
    for (int n = 1; n <= StandIn::cellCount; ++n) {
        QCOMPARE(q(m_window->cell(n)->Text()), QString());
        QVERIFY(m_window->cell(n)->Enabled());
        QVERIFY(!m_window->checkBox(n)->Checked());
    }
    for (int k = 1; k <= StandIn::candidateCount; ++k)
        QVERIFY(m_window->checkBox(100 + k)->Checked());
    QVERIFY(m_window->startknop->Enabled());
    // The cells take keys again after the reset's hold.
    headlessCell(*m_window, 2).Type(u'6');
    QCOMPARE(q(m_window->cell(2)->Text()), QStringLiteral("6"));
}

// The batch companion makes a headless application for its runs inside a
// test's process that has another; once it goes, the other is the application
// again.
void TestHeadless::applicationMadeForAWhileGivesWay()
{
    QCOMPARE(&Application(), static_cast<TApplication *>(m_application.get()));
    {
        headless::Application forAWhile;
        // The application made last is the one in force, and windows made from here on get their
        // controls from it.
        QCOMPARE(&Application(), static_cast<TApplication *>(&forAWhile));
        QStringList reports;
        forAWhile.SetReporter([&](StringView text, StringView) { reports << q(text); });
        // Declared after the application, so it is destroyed before it at the end of the block.
        StandIn window;
        // A write by the program passes no key filter, so the letter reaches the conversion in
        // run().
        window.cell(1)->SetText(u"x");
        window.startknop->Click();
        QCOMPARE(reports, QStringList{"'x' is not a valid integer value."});
    }
    QCOMPARE(&Application(), static_cast<TApplication *>(m_application.get()));
    m_window->cell(1)->SetText(u"y");
    m_window->startknop->Click();
    // Just one report, the one for "y": the "x" went to the other application's reporter.
    QCOMPARE(m_reports.size(), std::size_t(1));
}

// The batch companion's runs make no Qt Gui application (a platform that does
// not exist is never asked for) and leave the state the Qt window leaves
// (--shown, offscreen), board for board: the qqwing puzzles and the soak
// slice's boards, pasted text among them.
void TestHeadless::batchRunsWithoutADisplay()
{
    QByteArray boards;
    for (const char *file : {"qqwing.csv", "soak-slice.csv"}) {
        QFile data(QStringLiteral(VAKKENWERK_TEST_DATA "/") + QLatin1String(file));
        QVERIFY(data.open(QIODevice::ReadOnly | QIODevice::Text));
        // At most 300 lines are read from each file, those without a board counted too.
        for (int n = 0; !data.atEnd() && n < 300; ++n) {
            const QList<QByteArray> fields = data.readLine().trimmed().split(',');
            // The board is the second field; a line without one is passed over, so that no empty
            // line is sent to the batch program.
            if (fields.size() >= 2 && !fields[1].isEmpty())
                boards += fields[1] + '\n';
        }
    }
    // Gives the program's exit code, or -1 if it did not start, did not end within ten minutes or
    // crashed, so -1 is never mistaken for the 1 expected below.
    const auto run = [&](const QStringList &arguments, const char *platform, QByteArray *out,
                         QByteArray *err) {
        QProcess process;
        // Starts from the environment of the test itself, with only the Qt platform replaced, so
        // paths to libraries and the like stay in force.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(platform));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VAKKENWERK_BATCH), arguments);
        if (!process.waitForStarted())
            return -1;
        process.write(boards);
        // The end of the input tells the program that no more boards follow; without it, it could
        // wait for more.
        process.closeWriteChannel();
        if (!process.waitForFinished(600000))
            return -1;
        *out = process.readAllStandardOutput();
        *err = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    QByteArray headlessOut, headlessErr, shownOut, shownErr;
    // With this name a Qt Gui application could not start, so a normal end shows that none was
    // made.
    const int headless = run({"--paste"}, "no-such-platform", &headlessOut, &headlessErr);
    QVERIFY2(headless == 1, headlessErr.right(2000).constData()); // contradictions among them
    QVERIFY(!headlessErr.contains("platform plugin"));
    const int shown = run({"--paste", "--shown"}, "offscreen", &shownOut, &shownErr);
    QCOMPARE(shown, headless);
    // One line of output for each board sent.
    QCOMPARE(headlessOut.count('\n'), boards.count('\n'));
    QVERIFY(headlessOut == shownOut); // QCOMPARE would print half a megabyte
    // Times differ from run to run, so each is cut off up to the end of its line; the rest of the
    // messages must be equal.
    const auto withoutFigures = [](QByteArray err) {
        return QString::fromUtf8(err).remove(QRegularExpression(", median solve run: .*"));
    };
    QCOMPARE(withoutFigures(headlessErr), withoutFigures(shownErr));
}

// Gives the test a core application only, so that the test program itself needs no display either.
QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
