// What a screen reader meets: the announcement after every run and after
// "opnieuw", the error report that names the cell, the accessibility updates
// held back while a run holds the window and what is sent after it (a client
// that keeps the states it read stays right), and the cells in reading order
// in the accessibility tree.

#include "classlib/forms.h"
#include "platform/qt/accessibleeventhold.h"
#include "platform/qt/accessiblestates.h"
#include "platform/qt/announcement.h"
#include "platform/qt/application.h"
#include "platform/qt/checkbox.h"
#include "platform/qt/checkboxpanel.h"
#include "platform/qt/edit.h"
#include "platform/qt/peers.h"
#include "startup/startup.h"
#include "testboard.h"
#include "testdata.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace testboard;

namespace {

// An update as it reaches the platform's bridge, past the program's hold.
struct Update
{
    QPointer<QObject> object;
    int child;
    QAccessible::Event type;
    quint64 changed; // the states a state change names
    QString name;    // an announcement's text
    bool held;       // sent while a run held the application
};
std::vector<Update> updates;

using accessiblestates::bitsOf;

quint64 checkedBit()
{
    QAccessible::State checked;
    checked.checked = true;
    return bitsOf(checked);
}

// Installed before the program's start-up, so that the hold hands it what it
// passes on, as it would hand it to Qt's bridge.
void recordUpdate(QAccessibleEvent *event)
{
    Update update{event->object(), event->child(), event->type(), 0, {}, RunHold::holding()};
    if (event->type() == QAccessible::StateChanged)
        update.changed = bitsOf(static_cast<QAccessibleStateChangeEvent *>(event)->changedStates());
    if (event->type() == QAccessible::ObjectShow)
        if (auto *announcement = qobject_cast<Announcement *>(event->object()))
            update.name = announcement->text();
    updates.push_back(update);
}

// Lets the hold send on what it held, at its pace; gives how long that took.
// Sleeps until something happens (the hold's next tick), not looking every
// few milliseconds: the tests wait for many seconds in all.
qint64 settle()
{
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();
    QTimer limit; // wakes the wait at the latest then
    limit.start(30000);
    while (AccessibleEventHold::sendingOn() && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return clock.elapsed();
}

// The announcements shown since `from`.
QStringList announcementsSince(std::size_t from)
{
    QStringList said;
    for (std::size_t i = from; i < updates.size(); ++i)
        if (updates[i].type == QAccessible::ObjectShow &&
            qobject_cast<Announcement *>(updates[i].object))
            said << updates[i].name;
    return said;
}

void showActive(Thoofdblad &window)
{
    qtOf(window).show();
    QApplication::setActiveWindow(&qtOf(window));
    QVERIFY(QTest::qWaitForWindowActive(&qtOf(window)));
}

// The check box states a client reads, by control (and child index).
using Key = std::pair<QObject *, int>;
using States = std::map<Key, bool>;

// As a client reads a state: through the control's accessible interface (or
// its child's, by index).
bool checkedOf(QObject *object, int child)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    if (child >= 0)
        interface = interface->child(child);
    return interface->state().checked;
}

// A client that reads check boxes and then keeps what the state changes it is
// sent say, as at-spi2's cache does.
class CachingClient
{
public:
    // Reads `boxes` (again), keeping what it read before of others.
    void read(const std::vector<Key> &boxes)
    {
        states();
        for (const auto &[object, child] : boxes)
            m_states[{object, child}] = checkedOf(object, child);
    }
    // The states it has once it has taken in the updates sent since it read.
    States states()
    {
        for (; m_from < updates.size(); ++m_from) {
            const Update &update = updates[m_from];
            const auto key = std::make_pair(update.object.data(), update.child);
            if (update.type == QAccessible::StateChanged && (update.changed & checkedBit()) &&
                m_states.count(key))
                m_states[key] = checkedOf(key.first, key.second);
        }
        return m_states;
    }

private:
    States m_states;
    std::size_t m_from = updates.size();
};

// The check boxes' states as the program holds them (not through
// accessibility, which would make them known to clients), for `keys`.
States truthOf(const States &keys, const std::function<bool(const Key &)> &checked)
{
    States states;
    for (const auto &entry : keys)
        states[entry.first] = checked(entry.first);
    return states;
}

Key keyOf(QtCheckBox *box)
{
    return {box->panel(), box->index()};
}

// The window's check boxes, done flags first.
std::vector<QtCheckBox *> checkBoxesOf(const Thoofdblad &window)
{
    std::vector<QtCheckBox *> boxes;
    for (int n = 1; n <= 81; ++n)
        boxes.push_back(doneFlag(window, n));
    for (int n = 1; n <= 81; ++n)
        for (int digit = 1; digit <= 9; ++digit)
            boxes.push_back(candidate(window, (n - 1) / 9 + 1, (n - 1) % 9 + 1, digit));
    return boxes;
}

// The updates since `from` that are about one of `boxes` (its panel and its
// index there).
int updatesFrom(std::size_t from, const std::vector<QtCheckBox *> &boxes)
{
    std::set<Key> keys;
    for (QtCheckBox *box : boxes)
        keys.insert(keyOf(box));
    int count = 0;
    for (std::size_t i = from; i < updates.size(); ++i)
        count += keys.count({updates[i].object.data(), updates[i].child}) ? 1 : 0;
    return count;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyRunIsAnnounced_data();
    void everyRunIsAnnounced();
    void resetIsAnnounced();
    void resetIsAnnouncedBeforeItsCorrections();
    void failedRunIsReportedWithItsCell();
    void runHoldsUpdatesAndLeavesACachingClientRight_data();
    void runHoldsUpdatesAndLeavesACachingClientRight();
    void updatesOfChildrenByIndexAreHeldToo();
    void shownOrHiddenIsSentAsItEnds_data();
    void shownOrHiddenIsSentAsItEnds();
    void holdKeepsACachingClientRightWhateverHappens();
    void cellsAreInReadingOrderInTheTree();
    void cellsDescribeTheirCandidates_data();
    void cellsDescribeTheirCandidates();
    void descriptionsGoWithTheCheckBoxes();
    void noControlIsSaidToHaveTheFocusAfterARun();
    void readingAStateOnlyMakesTheCheckBoxKnown();
    void windowIsAFrameNamedByItsTitle();
    void lastOutcomeStaysUntilTheNext();
    void cellMenuNamesOnlyKeysThatWork();
    void shiftF10OpensTheCellMenuOnAnEntry_data();
    void shiftF10OpensTheCellMenuOnAnEntry();
};

// Switches accessibility on or off as a screen reader does through the
// desktop's bridge (headless, there is no bridge).
static void setAccessibilityActive(bool active)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
}

void TestAccessibility::init()
{
    setAccessibilityActive(true);
    updates.clear();
}

void TestAccessibility::cleanup()
{
    settle();
    setAccessibilityActive(false);
}

void TestAccessibility::everyRunIsAnnounced_data()
{
    QTest::addColumn<QString>("puzzle");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("said");

    QString oneOpen = workedexample::solution;
    oneOpen[40] = u'.';
    QString repeated = workedexample::solution;
    repeated[1] = repeated[0];
    QString clash = workedexample::puzzle;
    clash[0] = u'8'; // as r1c8
    // clang-format off
    QTest::newRow("solved by the run") << workedexample::puzzle << 1
                                       << "59 vakken ingevuld, puzzel opgelost";
    QTest::newRow("one cell")          << oneOpen << 1 << "1 vak ingevuld, puzzel opgelost";
    QTest::newRow("empty board")       << QString(81, u'.') << 1 << "0 vakken ingevuld, 81 open";
    QTest::newRow("run again")         << workedexample::puzzle << 2
                                       << "0 vakken ingevuld, puzzel opgelost";
    // Needs more than singles (qqwing, "expert"): the run fills what it can.
    QTest::newRow("needs more")        << "....8.2....8.....3627.1.....8....7.9.73...6..9.6..8..17"
                                          "......5.....6.1..235.9...7" << 1
                                       << "15 vakken ingevuld, 39 open";
    // No solution: the first dead end the run leaves, or a digit twice in a
    // group, full grid or not.
    QTest::newRow("a cell with no candidate")
        << "531.7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79" << 1
        << "43 vakken ingevuld, geen oplossing: rij 2, kolom 7 kan geen cijfer meer bevatten";
    QTest::newRow("a digit with no place")
        << "32..6....5...2.8.91...4..3........5.....83....5..9..648....4...24.63.5..........6" << 1
        << "16 vakken ingevuld, geen oplossing: geen plaats meer voor 4 in rij 5";
    QTest::newRow("full grid with a repeat") << repeated << 1
                                             << "0 vakken ingevuld, geen oplossing: 1 staat twee keer in rij 1";
    QTest::newRow("givens that contradict") << clash << 1
                                            << "51 vakken ingevuld, geen oplossing: 8 staat twee keer in rij 1";
    // clang-format on
}

// One announcement a run, spoken as a notification: nothing visible changes
// and no control takes the focus.
void TestAccessibility::everyRunIsAnnounced()
{
    QFETCH(QString, puzzle);
    QFETCH(int, runs);
    QFETCH(QString, said);
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, puzzle));
    for (int run = 1; run < runs; ++run)
        qtOf(window.startknop)->click();
    settle();
    const QImage before = qtOf(window).grab().toImage();
    const std::size_t from = updates.size();

    qtOf(window.startknop)->click();
    settle();
    QCOMPARE(announcementsSince(from), QStringList{said});
    auto *announcement = qtOf(window).findChild<Announcement *>();
    QVERIFY(announcement);
    // Its text in a label inside it, where a screen reader takes it for
    // braille and its history; the notification itself named nothing, which
    // the screen reader would say twice or take the label for a repeat of.
    QAccessibleInterface *notification = QAccessible::queryAccessibleInterface(announcement);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->text(QAccessible::Name), QString());
    QCOMPARE(notification->text(QAccessible::Description), QString());
    QCOMPARE(notification->childCount(), 1);
    QCOMPARE(notification->child(0)->role(), QAccessible::StaticText);
    QCOMPARE(notification->child(0)->text(QAccessible::Name), said);
    QVERIFY(!notification->child(0)->state().invisible);
    // And kept as the window's description, for Where Am I.
    QCOMPARE(QAccessible::queryAccessibleInterface(&qtOf(window))->text(QAccessible::Description),
             said);
    QCOMPARE(QApplication::focusWidget(), &qtOf(window)); // the window itself: no control
    QVERIFY(!qtOf(window).rect().intersects(announcement->geometry()));
    if (runs > 1) // the board looks as before the run
        QCOMPARE(qtOf(window).grab().toImage(), before);
}

void TestAccessibility::resetIsAnnounced()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    qtOf(window.startknop)->click();
    settle();
    const std::size_t from = updates.size();
    qtOf(window.opnieuwknop)->click();
    settle();
    QCOMPARE(announcementsSince(from), QStringList{QStringLiteral("alle vakken leeggemaakt")});
    // Said twice, heard twice: each shows the notification anew.
    qtOf(window.opnieuwknop)->click();
    settle();
    QCOMPARE(announcementsSince(from).size(), 2);
}

// The reset is said at once, before any of its corrections: a client that
// read every check box is sent them after the announcement, at the slower
// pace, one for each check box the reset changed, and is right once they are
// all sent on.
void TestAccessibility::resetIsAnnouncedBeforeItsCorrections()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    qtOf(window.startknop)->click();
    settle();
    const auto boxes = checkBoxesOf(window);
    std::vector<Key> read;
    std::map<QtCheckBox *, bool> before;
    for (QtCheckBox *box : boxes) {
        read.push_back(keyOf(box));
        before[box] = box->isChecked();
    }
    CachingClient client;
    client.read(read);

    const std::size_t from = updates.size();
    qtOf(window.opnieuwknop)->click();
    // Said as the click is handled, before anything held is sent on.
    QCOMPARE(announcementsSince(from), QStringList{QStringLiteral("alle vakken leeggemaakt")});
    QCOMPARE(updatesFrom(from, boxes), 0);
    QVERIFY(AccessibleEventHold::sendingOn());
    // The first batch, at the slower pace.
    QCoreApplication::processEvents();
    QVERIFY(updatesFrom(from, boxes) > 0);
    QVERIFY(updatesFrom(from, boxes) <= AccessibleEventHold::trailingBatchSize);
    const qint64 took = settle();

    std::vector<QtCheckBox *> changed;
    for (QtCheckBox *box : boxes)
        if (before.at(box) != box->isChecked())
            changed.push_back(box);
    QVERIFY(!changed.empty());
    QCOMPARE(updatesFrom(from, changed), int(changed.size()));
    QCOMPARE(updatesFrom(from, boxes), int(changed.size()));
    QCOMPARE(announcementsSince(from).size(), 1);
    const States cached = client.states();
    QCOMPARE(cached.size(), read.size());
    QVERIFY(cached == truthOf(cached, [](const Key &key) {
                return static_cast<QtCheckBoxPanel *>(key.first)->at(key.second)->isChecked();
            }));
    qInfo("figures: %zu check box updates after the reset's announcement, sent on in %lld ms",
          changed.size(), took);
}

// The report is what is said; its description names the cell that holds the
// bad text.
void TestAccessibility::failedRunIsReportedWithItsCell()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    cell(window, 25)->setText(QStringLiteral("x"));
    QString text;
    QString description;
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, &qtOf(window), [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            description = box->accessibleDescription();
            box->accept();
        }
    });
    dismiss.start(20);
    const std::size_t from = updates.size();
    qtOf(window.startknop)->click();
    settle();
    QCOMPARE(text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(description, QStringLiteral("rij 3, kolom 7"));
    QCOMPARE(announcementsSince(from), QStringList());
}

void TestAccessibility::runHoldsUpdatesAndLeavesACachingClientRight_data()
{
    QTest::addColumn<int>("readEvery"); // the client reads every n-th check box
    QTest::addColumn<int>("toldEvery"); // every n-th one's update went out before

    QTest::newRow("client read them all") << 1 << 0;
    QTest::newRow("client read some") << 7 << 0;
    QTest::newRow("no client read any") << 0 << 0;
    QTest::newRow("updates of some went out before") << 0 << 5;
    QTest::newRow("read some, updates of others went out") << 7 << 5;
}

// While the run holds the window nothing of its check boxes and cells reaches
// the clients. Afterwards one change for each check box that ended otherwise
// than it began and that a client may know (it read the check box, or an
// update about it went out): a client that keeps what it read stays right,
// one that read none is sent nothing for them, and a fresh read gives the
// current states. None for the cells and buttons, enabled again as before,
// but for the focus of the first cell.
void TestAccessibility::runHoldsUpdatesAndLeavesACachingClientRight()
{
    QFETCH(int, readEvery);
    QFETCH(int, toldEvery);
    // The screen reader comes after the puzzle is in: no update about the
    // check boxes has gone out yet.
    setAccessibilityActive(false);
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    setAccessibilityActive(true);
    const auto boxes = checkBoxesOf(window);
    std::set<QtCheckBox *> known;
    std::vector<Key> read;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (toldEvery && i % std::size_t(toldEvery) == 0) {
            const std::size_t from = updates.size();
            boxes[i]->setChecked(!boxes[i]->isChecked());
            boxes[i]->setChecked(!boxes[i]->isChecked());
            QCOMPARE(updatesFrom(from, {boxes[i]}), 2);
            known.insert(boxes[i]);
        }
        if (readEvery && i % std::size_t(readEvery) == 0) {
            read.push_back(keyOf(boxes[i]));
            known.insert(boxes[i]);
        }
    }
    CachingClient client;
    client.read(read);
    std::map<QtCheckBox *, bool> before;
    for (QtCheckBox *box : boxes)
        before[box] = box->isChecked();
    std::vector<std::pair<QObject *, int>> controls;
    for (int n = 1; n <= 81; ++n)
        controls.emplace_back(cell(window, n), -1);
    for (QObject *button :
         {qtOf(window.startknop), qtOf(window.stopknop), qtOf(window.opnieuwknop)})
        controls.emplace_back(button, -1);

    const std::size_t from = updates.size();
    qtOf(window.startknop)->click();
    const qint64 took = settle();
    std::set<Key> boxKeys;
    for (QtCheckBox *box : boxes)
        boxKeys.insert(keyOf(box));
    for (std::size_t i = from; i < updates.size(); ++i)
        QVERIFY2(!updates[i].held || !boxKeys.count({updates[i].object.data(), updates[i].child}),
                 "an update of a check box went out while the run held the window");

    int changed = 0;
    std::vector<QtCheckBox *> changedAndKnown;
    for (QtCheckBox *box : boxes) {
        if (before.at(box) == box->isChecked())
            continue;
        ++changed;
        if (known.count(box))
            changedAndKnown.push_back(box);
    }
    QCOMPARE(changed, 81 * 9); // 81 done flags set, 648 candidates cleared
    // One each, and for nothing else.
    QCOMPARE(updatesFrom(from, changedAndKnown), int(changedAndKnown.size()));
    QCOMPARE(updatesFrom(from, boxes), int(changedAndKnown.size()));
    if (readEvery == 0 && toldEvery == 0)
        QCOMPARE(changedAndKnown.size(), std::size_t(0));
    // Of the cells and buttons, only that the first cell lost the focus; no
    // focus change but the window's own (the run took the focus from the
    // first cell, and gave it to no control).
    QAccessible::State focused;
    focused.focused = true;
    for (std::size_t i = from; i < updates.size(); ++i) {
        QVERIFY(updates[i].type != QAccessible::Focus || updates[i].object == &qtOf(window));
        for (const auto &[object, child] : controls)
            if (updates[i].object == object)
                QVERIFY(object == cell(window, 1) && updates[i].type == QAccessible::StateChanged &&
                        updates[i].changed == bitsOf(focused));
    }
    const States cached = client.states();
    QCOMPARE(cached.size(), read.size());
    QVERIFY(cached == truthOf(cached, [](const Key &key) {
                return static_cast<QtCheckBoxPanel *>(key.first)->at(key.second)->isChecked();
            }));
    // The announcement comes after everything sent on: the client has the
    // current states when it is told of the run.
    QCOMPARE(announcementsSince(from).size(), 1);
    QVERIFY(qobject_cast<Announcement *>(updates.back().object));
    // All of it within 2 s of the run's end at the hold's pace, the first
    // batch at once (the time it took here printed, not judged).
    const std::size_t sent = updates.size() - from;
    const std::size_t ticks =
        (sent + AccessibleEventHold::batchSize - 1) / std::size_t(AccessibleEventHold::batchSize) -
        1;
    QVERIFY2(ticks * std::size_t(AccessibleEventHold::tickMilliseconds) <= 2000,
             qPrintable(QStringLiteral("%1 updates take %2 ticks").arg(sent).arg(ticks)));
    qInfo("figures: %zu updates after the run (%zu of check boxes), sent on in %lld ms", sent,
          changedAndKnown.size(), took);
    // A fresh read, of any check box, gives its current state.
    for (QtCheckBox *box : boxes)
        QCOMPARE(checkedOf(box->panel(), box->index()), box->isChecked());
}

// The hold knows no kind of control: an update that names a child of a
// control's accessible interface by its index is held, and sent on with it.
void TestAccessibility::updatesOfChildrenByIndexAreHeldToo()
{
    QWidget panel;
    auto *first = new QCheckBox(&panel);
    auto *second = new QCheckBox(&panel);
    Q_UNUSED(first);
    std::size_t from = 0;
    {
        const RunHold lock;
        from = updates.size();
        second->setChecked(true);
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent change(&panel, checked);
        change.setChild(1);
        QAccessible::updateAccessibility(&change);
        QCOMPARE(updates.size(), from);
    }
    settle();
    std::vector<std::pair<QObject *, int>> sent;
    for (std::size_t i = from; i < updates.size(); ++i)
        sent.emplace_back(updates[i].object, updates[i].child);
    const std::vector<std::pair<QObject *, int>> expected{{second, -1}, {&panel, 1}};
    QVERIFY(sent == expected);
}

void TestAccessibility::shownOrHiddenIsSentAsItEnds_data()
{
    QTest::addColumn<QString>("meanwhile"); // h: hide, s: show
    QTest::addColumn<int>("sent");          // what is sent on afterwards

    QTest::newRow("hidden") << "h" << int(QAccessible::ObjectHide);
    QTest::newRow("hidden and shown again") << "hs" << 0;
    QTest::newRow("hidden, shown, hidden") << "hsh" << int(QAccessible::ObjectHide);
}

// A control hidden (or shown) while the hold lasts is sent on once, as it
// ended; one hidden and shown again not at all.
void TestAccessibility::shownOrHiddenIsSentAsItEnds()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, sent);
    QWidget window;
    auto *control = new QCheckBox(&window);
    window.show();
    std::size_t from = 0;
    {
        const RunHold lock;
        from = updates.size();
        for (const QChar step : meanwhile)
            control->setVisible(step == u's');
        QCOMPARE(updates.size(), from);
    }
    settle();
    std::vector<int> types;
    for (std::size_t i = from; i < updates.size(); ++i)
        if (updates[i].object == control && updates[i].type != QAccessible::Focus)
            types.push_back(updates[i].type);
    QCOMPARE(types, sent ? std::vector<int>{sent} : std::vector<int>{});
}

// Whatever happens to the check boxes, with or without a hold, a client that
// read some of them (when it liked) and takes in what it is sent has their
// states once the hold has sent it all on. Random sequences, fixed seed; a failure prints the
// shortest sequence that still fails.
void TestAccessibility::holdKeepsACachingClientRightWhateverHappens()
{
    enum Operation
    {
        Toggle,
        ToggleByIndex,
        Lock,
        Unlock,
        ClientReads,
        Settle,
        Operations
    };
    static const char *const names[] = {"toggle", "toggle-by-index", "lock",
                                        "unlock", "client-reads",    "settle"};
    struct Step
    {
        Operation operation;
        int box;
    };

    // Runs a sequence; gives the step after which the client was wrong, or -1.
    const auto run = [](const std::vector<Step> &steps) {
        // Check box widgets that send their own updates, and check boxes drawn
        // by a panel, whose updates name them by index.
        QWidget panel;
        QtCheckBoxPanel indexed;
        std::vector<QCheckBox *> boxes;
        std::vector<QtCheckBox *> children;
        for (int i = 0; i < 4; ++i) {
            boxes.push_back(new QCheckBox(&panel));
            children.push_back(new QtCheckBox(&indexed, QRect(20 * i, 0, 16, 16)));
        }
        const auto right = [&](CachingClient &client) {
            const States cached = client.states();
            return cached == truthOf(cached, [&](const Key &key) {
                       return key.second < 0 ? static_cast<QCheckBox *>(key.first)->isChecked()
                                             : children[std::size_t(key.second)]->isChecked();
                   });
        };
        std::unique_ptr<RunHold> lock;
        CachingClient client;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            switch (step.operation) {
            case Toggle:
                boxes[step.box]->toggle();
                break;
            case ToggleByIndex:
                children[step.box]->setChecked(!children[step.box]->isChecked());
                break;
            case Lock:
                lock = std::make_unique<RunHold>();
                break;
            case Unlock:
                lock.reset();
                break;
            case ClientReads:
                client.read({{boxes[step.box], -1}, {&indexed, step.box}});
                break;
            case Settle:
                if (lock)
                    break;
                settle();
                if (!right(client))
                    return int(i);
                break;
            case Operations:
                break;
            }
        }
        lock.reset();
        settle();
        return right(client) ? -1 : int(steps.size());
    };

    QRandomGenerator random(21);
    for (int sequence = 0; sequence < 30; ++sequence) {
        std::vector<Step> steps;
        for (int i = 0; i < 12; ++i)
            steps.push_back({Operation(random.bounded(int(Operations))), random.bounded(4)});
        if (run(steps) < 0)
            continue;
        // Shorten: drop steps one by one while it still fails.
        for (std::size_t i = 0; i < steps.size();) {
            std::vector<Step> shorter;
            for (std::size_t j = 0; j < steps.size(); ++j)
                if (j != i)
                    shorter.push_back(steps[j]);
            if (run(shorter) >= 0)
                steps = shorter;
            else
                ++i;
        }
        QStringList said;
        for (const Step &step : steps)
            said << QStringLiteral("%1 %2").arg(QLatin1String(names[step.operation])).arg(step.box);
        QFAIL(qPrintable(QStringLiteral("the client is wrong after: ") + said.join(u", ")));
    }
}

// Reviewing the window meets the cells row by row, as Tab does.
void TestAccessibility::cellsAreInReadingOrderInTheTree()
{
    Thoofdblad window;
    showActive(window);
    QStringList found;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (child->role() == QAccessible::EditableText)
                found << child->text(QAccessible::Name);
            else
                walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(&qtOf(window)));
    QStringList expected;
    for (int R = 1; R <= 9; ++R)
        for (int C = 1; C <= 9; ++C)
            expected << QStringLiteral("rij %1, kolom %2").arg(R).arg(C);
    QCOMPARE(found, expected);
}

namespace {

// Needs more than singles (qqwing, "expert"): the run fills 15 cells and
// leaves 39 open.
const QString needsMore = QStringLiteral("....8.2....8.....3627.1.....8....7.9.73...6..9.6..8..17"
                                         "......5.....6.1..235.9...7");

// The digits still possible for cell (row, column), as its check boxes hold
// them, in the words of a description.
QString candidatesOf(const Thoofdblad &window, int row, int column)
{
    QStringList digits;
    for (int digit = 1; digit <= 9; ++digit)
        if (candidate(window, row, column, digit)->isChecked())
            digits << QString::number(digit);
    if (digits.isEmpty())
        return QStringLiteral("geen kandidaten");
    return (digits.size() == 1 ? QStringLiteral("kandidaat ") : QStringLiteral("kandidaten ")) +
           digits.join(QStringLiteral(", "));
}

QString descriptionOf(const Thoofdblad &window, int n)
{
    return QAccessible::queryAccessibleInterface(cell(window, n))->text(QAccessible::Description);
}

} // namespace

void TestAccessibility::cellsDescribeTheirCandidates_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("description");

    // What singles leave of the puzzle, worked out by hand and by an oracle of
    // its own (the screen-reader scenario's).
    QTest::newRow("open cell") << 2 << "kandidaten 1, 4, 5, 9";
    QTest::newRow("given") << 5 << "";
    QTest::newRow("filled by the run") << 1 << "";
    QTest::newRow("open, two left") << 3 << "kandidaten 4, 9";
}

// After a run every cell says what is left possible for it; nothing before
// the first run and after "opnieuw". A cell typed into says nothing; erased,
// its candidates again.
void TestAccessibility::cellsDescribeTheirCandidates()
{
    QFETCH(int, n);
    QFETCH(QString, description);
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, needsMore));
    QCOMPARE(descriptionOf(window, n), QString());
    qtOf(window.startknop)->click();
    settle();
    QCOMPARE(descriptionOf(window, n), description);
    for (int k = 1; k <= 81; ++k) {
        const int row = (k - 1) / 9 + 1;
        const int column = (k - 1) % 9 + 1;
        QCOMPARE(descriptionOf(window, k),
                 cell(window, k)->text().isEmpty() ? candidatesOf(window, row, column) : QString());
    }
    if (!description.isEmpty()) {
        QTest::keyClick(cell(window, n), Qt::Key_7);
        QCOMPARE(cell(window, n)->text(), QStringLiteral("7"));
        QCOMPARE(descriptionOf(window, n), QString());
        QTest::keyClick(cell(window, n), Qt::Key_Backspace);
        QCOMPARE(descriptionOf(window, n), description);
    }
    // Read at once: the reset's updates trail its announcement for seconds,
    // and a description is read afresh.
    qtOf(window.opnieuwknop)->click();
    for (int k = 1; k <= 81; ++k)
        QCOMPARE(descriptionOf(window, k), QString());
}

// The descriptions a run changes are held with the check boxes: none while
// the run holds the window, one update for each cell whose description
// changed, all before the announcement.
void TestAccessibility::descriptionsGoWithTheCheckBoxes()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, needsMore));
    std::map<int, QString> before;
    for (int n = 1; n <= 81; ++n)
        before[n] = descriptionOf(window, n);
    std::size_t from = updates.size();
    qtOf(window.startknop)->click();
    settle();
    const auto descriptionUpdates = [](std::size_t since) {
        std::map<QObject *, int> counted;
        for (std::size_t i = since; i < updates.size(); ++i)
            if (updates[i].type == QAccessible::DescriptionChanged)
                counted[updates[i].held ? nullptr : updates[i].object.data()] += 1;
        return counted;
    };
    std::map<QObject *, int> expected;
    for (int n = 1; n <= 81; ++n)
        if (descriptionOf(window, n) != before[n])
            expected[cell(window, n)] = 1;
    QCOMPARE(int(expected.size()), 39); // the open cells
    // The window's own description is its outcome (lastOutcomeStaysUntilTheNext).
    const auto ofCells = [&window](std::map<QObject *, int> counted) {
        counted.erase(&qtOf(window));
        return counted;
    };
    QVERIFY(ofCells(descriptionUpdates(from)) == expected); // none while held (nullptr)
    QVERIFY(qobject_cast<Announcement *>(updates.back().object));
    // A second run changes no cell's.
    from = updates.size();
    qtOf(window.startknop)->click();
    settle();
    QVERIFY(ofCells(descriptionUpdates(from)).empty());
}

// Qt reports the control that loses the focus (disabled for the run) as
// focused; that is not passed on, nor is anything else that names a control
// as focused after a run started from the keyboard. The window itself is said
// to have the focus (a screen reader keeps the last focus it was told of, and
// its Where Am I would name the button). A real focus change afterwards is
// passed on.
void TestAccessibility::noControlIsSaidToHaveTheFocusAfterARun()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    qtOf(window.startknop)->setFocus(Qt::TabFocusReason);
    QVERIFY(qtOf(window.startknop)->hasFocus());
    const std::size_t from = updates.size();
    QTest::keyClick(qtOf(window.startknop), Qt::Key_Space);
    settle();
    QCOMPARE(announcementsSince(from).size(), 1);
    QCOMPARE(QApplication::focusWidget(), &qtOf(window));
    QAccessible::State focused;
    focused.focused = true;
    int windowFocused = 0;
    for (std::size_t i = from; i < updates.size(); ++i) {
        if (updates[i].type == QAccessible::Focus && updates[i].object == &qtOf(window)) {
            ++windowFocused;
            continue;
        }
        QVERIFY2(updates[i].type != QAccessible::Focus,
                 qPrintable(updates[i].object->objectName() + QStringLiteral(" said focused")));
        if (updates[i].type == QAccessible::StateChanged && (updates[i].changed & bitsOf(focused)))
            QVERIFY(!QAccessible::queryAccessibleInterface(updates[i].object)->state().focused);
    }
    QCOMPARE(windowFocused, 1);
    const std::size_t tabbed = updates.size();
    QTest::keyClick(&qtOf(window), Qt::Key_Tab);
    QVERIFY(cell(window, 1)->hasFocus());
    bool focusOfFirstCell = false;
    for (std::size_t i = tabbed; i < updates.size(); ++i)
        focusOfFirstCell |=
            updates[i].type == QAccessible::Focus && updates[i].object == cell(window, 1);
    QVERIFY(focusOfFirstCell);
}

// A client reading a check box's state makes it known to clients (so that a
// run's hold sends it its corrections), and changes nothing else; the hold's
// own reading makes none known.
void TestAccessibility::readingAStateOnlyMakesTheCheckBoxKnown()
{
    setAccessibilityActive(false);
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    setAccessibilityActive(true);
    const auto boxes = checkBoxesOf(window);
    qtOf(window.startknop)->click();
    settle();
    for (QtCheckBox *box : boxes)
        QVERIFY(!box->knownToClients());
    QtCheckBox *read = candidate(window, 1, 1, 1);
    const bool checked = read->isChecked();
    const std::size_t from = updates.size();
    QCOMPARE(checkedOf(read->panel(), read->index()), checked);
    QVERIFY(read->knownToClients());
    QCOMPARE(read->isChecked(), checked);
    QCOMPARE(updates.size(), from);
    for (QtCheckBox *box : boxes)
        QCOMPARE(box->knownToClients(), box == read);
}

// Clients find the window as a frame named by its title (a screen reader's
// title command says it), whatever its class; its look is its own.
void TestAccessibility::windowIsAFrameNamedByItsTitle()
{
    Thoofdblad window;
    showActive(window);
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&qtOf(window));
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Vakkenwerk"));
    QVERIFY(frame->state().active);
    // Its controls are still found under it.
    QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(qtFind(window, u"Edit1"));
    QAccessibleInterface *up = cell;
    while (up && up != frame)
        up = up->parent();
    QCOMPARE(up, frame);
}

// The window's description is the last thing announced, until the next run
// or "opnieuw"; the new one goes out just before the notification, so that a
// screen reader that says a changed description has the notification cut
// that short.
void TestAccessibility::lastOutcomeStaysUntilTheNext()
{
    Thoofdblad window;
    showActive(window);
    const auto description = [&window] {
        return QAccessible::queryAccessibleInterface(&qtOf(window))->text(QAccessible::Description);
    };
    QCOMPARE(description(), QString());
    QString oneOpen = workedexample::solution;
    oneOpen[40] = u'.';
    QVERIFY(enter(window, oneOpen));
    const std::size_t from = updates.size();
    qtOf(window.startknop)->click();
    settle();
    QCOMPARE(description(), QStringLiteral("1 vak ingevuld, puzzel opgelost"));
    // The new description just before the notification: no held update
    // between them.
    std::size_t described = 0, shown = 0;
    for (std::size_t i = from; i < updates.size(); ++i) {
        if (updates[i].object == &qtOf(window) &&
            updates[i].type == QAccessible::DescriptionChanged)
            described = i;
        if (qobject_cast<Announcement *>(updates[i].object) &&
            updates[i].type == QAccessible::ObjectShow)
            shown = i;
    }
    QVERIFY(described && shown && described < shown);
    for (std::size_t i = described + 1; i < shown; ++i) // the notification's own, and its label's
        QVERIFY(updates[i].object && updates[i].object->parent() &&
                (qobject_cast<Announcement *>(updates[i].object) ||
                 qobject_cast<Announcement *>(updates[i].object->parent())));
    qtOf(window.startknop)->click();
    settle();
    QCOMPARE(description(), QStringLiteral("0 vakken ingevuld, puzzel opgelost"));
    qtOf(window.opnieuwknop)->click();
    settle();
    QCOMPARE(description(), QStringLiteral("alle vakken leeggemaakt"));
}

namespace {

// Presses `key` in `edit` with the text X11 gives it: a control character for
// a letter with Ctrl, none for a key that types nothing.
void press(QWidget *edit, QKeyCombination key)
{
    QString typed;
    if (key.key() < Qt::Key_Escape)
        typed = key.keyboardModifiers() & Qt::ControlModifier ? QChar(key.key() & 0x1f)
                                                              : QChar(key.key()).toLower();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key.key(), key.keyboardModifiers(), typed);
        QApplication::sendEvent(edit, &event);
    }
}

// The cell's context menu, opened as the Menu key opens it.
QMenu *openMenu(QtEdit *cell)
{
    const QPoint place = cell->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, place, cell->mapToGlobal(place));
    QApplication::sendEvent(cell, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void closeMenu(QMenu *menu)
{
    QPointer<QMenu> gone(menu);
    menu->close();
    QTRY_VERIFY(!gone);
}

} // namespace

// Each entry of the cell's menu names a key that does in the cell what the
// entry does, or none: none of the Ctrl+letter keys, which the key filter
// drops (and goes on dropping). The keys named are pressed to show it.
void TestAccessibility::cellMenuNamesOnlyKeysThatWork()
{
    Thoofdblad window;
    showActive(window);
    auto *cell = static_cast<QtEdit *>(qtFind(window, u"Edit1"));
    cell->setFocus();
    QTest::keyClicks(cell, QStringLiteral("7"));
    cell->selectAll();
    QMenu *menu = openMenu(cell);
    QVERIFY(menu);
    QMap<QString, QString> keys; // entry -> the key it names
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            keys[action->text().section(u'\t', 0, 0).remove(u'&')] =
                action->text().section(u'\t', 1);
    closeMenu(menu);
    QCOMPARE(keys.value(QStringLiteral("Cut")), QStringLiteral("Shift+Del"));
    QCOMPARE(keys.value(QStringLiteral("Copy")), QStringLiteral("Ctrl+Ins"));
    QCOMPARE(keys.value(QStringLiteral("Paste")), QStringLiteral("Shift+Ins"));
    QCOMPARE(keys.value(QStringLiteral("Select All"), QStringLiteral("missing")), QString());
    // Undo and Redo have Ctrl+letter keys only on X11, also others elsewhere
    // (Alt+Backspace): never one that types a control character.
    for (const QString &entry : keys.keys()) {
        const QKeySequence named(keys[entry]);
        QVERIFY2(named.isEmpty() || !(named[0].keyboardModifiers() & Qt::ControlModifier) ||
                     named[0].key() >= Qt::Key_Escape,
                 qPrintable(entry + u' ' + keys[entry]));
    }

    // What they name works: Copy, then Cut, then Paste.
    QGuiApplication::clipboard()->clear();
    press(cell, QKeySequence(keys[QStringLiteral("Copy")])[0]);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7"));
    press(cell, QKeySequence(keys[QStringLiteral("Cut")])[0]);
    QCOMPARE(cell->text(), QString());
    press(cell, QKeySequence(keys[QStringLiteral("Paste")])[0]);
    QCOMPARE(cell->text(), QStringLiteral("7"));
    // Ctrl+V is still dropped by the key filter: nothing more is pasted.
    cell->clear();
    press(cell, QKeyCombination(Qt::ControlModifier, Qt::Key_V));
    QCOMPARE(cell->text(), QString());
}

void TestAccessibility::shiftF10OpensTheCellMenuOnAnEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("current");
    QTest::newRow("a digit, selected") << "7"
                                       << ""
                                       << "Cut";
    QTest::newRow("empty, a digit copied") << ""
                                           << "3"
                                           << "Paste";
    QTest::newRow("empty, nothing to paste") << ""
                                             << ""
                                             << "";
}

// Shift+F10 opens the focused cell's menu as the Menu key does, with its first
// entry that can be chosen current, which a screen reader hears; a disabled
// cell opens none.
void TestAccessibility::shiftF10OpensTheCellMenuOnAnEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(QString, current);
    Thoofdblad window;
    showActive(window);
    auto *cell = static_cast<QtEdit *>(qtFind(window, u"Edit1"));
    cell->setFocus();
    cell->SetText(text);
    cell->selectAll();
    QGuiApplication::clipboard()->setText(clipboard);
    const std::size_t from = updates.size();
    QTest::keyClick(cell, Qt::Key_F10, Qt::ShiftModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->activeAction() ? menu->activeAction()->text().section(u'\t', 0, 0).remove(u'&')
                                  : QString(),
             current);
    if (!current.isEmpty()) {
        bool focused = false;
        for (std::size_t i = from; i < updates.size(); ++i)
            focused |= updates[i].object == menu && updates[i].type == QAccessible::Focus;
        QVERIFY(focused);
    }
    closeMenu(menu);
    // Back in the cell, the focus is said again once the menu is gone.
    QTRY_VERIFY(std::any_of(updates.begin() + from, updates.end(), [cell](const Update &u) {
        return u.object == cell && u.type == QAccessible::Focus;
    }));
    cell->setEnabled(false);
    QTest::keyClick(cell, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(!QApplication::activePopupWidget());
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QAccessible::installUpdateHandler(recordUpdate);
    startApplication();
    QTEST_SET_MAIN_SOURCE_PATH
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
