// What a screen reader meets: the announcement after every run and after
// "opnieuw", the error report that names the cell, the accessibility updates
// held back while a run holds the window and what is sent after it (a client
// that keeps the states it read stays right), and the cells in reading order
// in the accessibility tree.

#include "app/startup.h"
#include "platform/accessibleeventhold.h"
#include "platform/announcement.h"
#include "platform/application.h"
#include "platform/inputlock.h"
#include "testboard.h"
#include "testdata.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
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
};
std::vector<Update> updates;

quint64 bitsOf(const QAccessible::State &state)
{
    quint64 bits = 0;
    std::memcpy(&bits, &state, sizeof bits);
    return bits;
}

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
    Update update{event->object(), event->child(), event->type(), 0, {}};
    if (event->type() == QAccessible::StateChanged)
        update.changed = bitsOf(static_cast<QAccessibleStateChangeEvent *>(event)->changedStates());
    if (event->type() == QAccessible::ObjectShow)
        if (auto *widget = qobject_cast<QWidget *>(event->object()))
            update.name = widget->accessibleName();
    updates.push_back(update);
}

// Lets the hold send on what it held, without waiting for its pace.
void settle()
{
    QCoreApplication::processEvents();
    AccessibleEventHold::flush();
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
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The check box states a client reads, by control (and child index).
using States = std::map<std::pair<QObject *, int>, bool>;

bool checkedOf(QObject *object, int child)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    if (child >= 0)
        interface = interface->child(child);
    return interface->state().checked;
}

// A client that reads every check box once and then keeps what the state
// changes it is sent say, as at-spi2's cache does.
class CachingClient
{
public:
    void read(const std::vector<std::pair<QObject *, int>> &boxes)
    {
        m_states.clear();
        for (const auto &[object, child] : boxes)
            m_states[{object, child}] = checkedOf(object, child);
        m_from = updates.size();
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
    std::size_t m_from = 0;
};

States currentStates(const std::vector<std::pair<QObject *, int>> &boxes)
{
    States states;
    for (const auto &[object, child] : boxes)
        states[{object, child}] = checkedOf(object, child);
    return states;
}

std::vector<std::pair<QObject *, int>> checkBoxesOf(const Thoofdblad &window)
{
    std::vector<std::pair<QObject *, int>> boxes;
    for (int n = 1; n <= 81; ++n)
        boxes.emplace_back(doneFlag(window, n), -1);
    for (int n = 1; n <= 81; ++n)
        for (int digit = 1; digit <= 9; ++digit)
            boxes.emplace_back(candidate(window, (n - 1) / 9 + 1, (n - 1) % 9 + 1, digit), -1);
    return boxes;
}

int updatesFrom(std::size_t from, const std::vector<std::pair<QObject *, int>> &boxes)
{
    int count = 0;
    for (std::size_t i = from; i < updates.size(); ++i)
        for (const auto &[object, child] : boxes)
            if (updates[i].object == object)
                ++count;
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
    void failedRunIsReportedWithItsCell();
    void runHoldsUpdatesAndLeavesACachingClientRight();
    void updatesOfChildrenByIndexAreHeldToo();
    void shownOrHiddenIsSentAsItEnds_data();
    void shownOrHiddenIsSentAsItEnds();
    void holdKeepsACachingClientRightWhateverHappens();
    void cellsAreInReadingOrderInTheTree();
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
        window.startknop->click();
    const QImage before = window.grab().toImage();
    const std::size_t from = updates.size();

    window.startknop->click();
    QCOMPARE(announcementsSince(from), QStringList{said});
    auto *announcement = window.findChild<Announcement *>();
    QVERIFY(announcement);
    QCOMPARE(QAccessible::queryAccessibleInterface(announcement)->role(),
             QAccessible::Notification);
    QCOMPARE(QAccessible::queryAccessibleInterface(announcement)->text(QAccessible::Name), said);
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QVERIFY(!window.rect().intersects(announcement->geometry()));
    if (runs > 1) // the board looks as before the run
        QCOMPARE(window.grab().toImage(), before);
}

void TestAccessibility::resetIsAnnounced()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    window.startknop->click();
    const std::size_t from = updates.size();
    window.opnieuwknop->click();
    QCOMPARE(announcementsSince(from), QStringList{QStringLiteral("alle vakken leeggemaakt")});
    // Said twice, heard twice: each shows the notification anew.
    window.opnieuwknop->click();
    QCOMPARE(announcementsSince(from).size(), 2);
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
    QObject::connect(&dismiss, &QTimer::timeout, &window, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            description = box->accessibleDescription();
            box->accept();
        }
    });
    dismiss.start(20);
    const std::size_t from = updates.size();
    window.startknop->click();
    QCOMPARE(text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(description, QStringLiteral("rij 3, kolom 7"));
    QCOMPARE(announcementsSince(from), QStringList());
}

// While the run holds the window nothing of its check boxes and cells reaches
// the clients; afterwards one change for each check box that ended otherwise
// than it began, and none for the cells and buttons, enabled again as before,
// but for the focus of the first cell.
void TestAccessibility::runHoldsUpdatesAndLeavesACachingClientRight()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    const auto boxes = checkBoxesOf(window);
    CachingClient client;
    client.read(boxes);
    const States before = currentStates(boxes);
    std::vector<std::pair<QObject *, int>> controls;
    for (int n = 1; n <= 81; ++n)
        controls.emplace_back(cell(window, n), -1);
    for (QObject *button : {window.startknop, window.stopknop, window.opnieuwknop})
        controls.emplace_back(button, -1);

    const std::size_t from = updates.size();
    window.startknop->click();
    QCOMPARE(updatesFrom(from, boxes), 0);
    QCOMPARE(announcementsSince(from).size(), 1);
    settle();

    const States after = currentStates(boxes);
    int changed = 0;
    for (const auto &[key, checked] : after)
        changed += before.at(key) != checked ? 1 : 0;
    QCOMPARE(changed, 81 * 9); // 81 done flags set, 648 candidates cleared
    QCOMPARE(updatesFrom(from, boxes), changed);
    // Of the cells and buttons, only the focus the first cell lost.
    QAccessible::State focused;
    focused.focused = true;
    for (std::size_t i = from; i < updates.size(); ++i)
        for (const auto &[object, child] : controls)
            if (updates[i].object == object)
                QVERIFY(object == cell(window, 1) &&
                        (updates[i].type == QAccessible::Focus ||
                         (updates[i].type == QAccessible::StateChanged &&
                          updates[i].changed == bitsOf(focused))));
    QVERIFY(client.states() == after);
    // The announcement comes before what is sent on for the check boxes.
    std::size_t announced = from;
    while (!qobject_cast<Announcement *>(updates[announced].object))
        ++announced;
    QCOMPARE(updatesFrom(from, boxes) - updatesFrom(announced, boxes), 0);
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
        const InputLock lock;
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
        const InputLock lock;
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
// read them once and takes in what it is sent has their states once the hold
// has sent it all on. Random sequences, fixed seed; a failure prints the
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
        // Check boxes that send their own updates, and check boxes of a panel
        // whose updates name them by index.
        QWidget panel;
        QWidget indexed;
        std::vector<QCheckBox *> boxes;
        std::vector<QCheckBox *> children;
        std::vector<std::pair<QObject *, int>> all;
        for (int i = 0; i < 4; ++i) {
            boxes.push_back(new QCheckBox(&panel));
            all.emplace_back(boxes.back(), -1);
        }
        for (int i = 0; i < 4; ++i) {
            children.push_back(new QCheckBox(&indexed));
            all.emplace_back(&indexed, i);
        }
        std::unique_ptr<InputLock> lock;
        CachingClient client;
        client.read(all);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            switch (step.operation) {
            case Toggle:
                boxes[step.box]->toggle();
                break;
            case ToggleByIndex: {
                setAccessibilityActive(false); // only the update by index
                children[step.box]->toggle();
                setAccessibilityActive(true);
                QAccessible::State checked;
                checked.checked = true;
                QAccessibleStateChangeEvent change(&indexed, checked);
                change.setChild(step.box);
                QAccessible::updateAccessibility(&change);
                break;
            }
            case Lock:
                lock = std::make_unique<InputLock>();
                break;
            case Unlock:
                lock.reset();
                break;
            case ClientReads:
                client.read(all);
                break;
            case Settle:
                if (lock)
                    break;
                settle();
                if (client.states() != currentStates(all))
                    return int(i);
                break;
            case Operations:
                break;
            }
        }
        lock.reset();
        settle();
        return client.states() == currentStates(all) ? -1 : int(steps.size());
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
            std::vector<Step> shorter = steps;
            shorter.erase(shorter.begin() + std::ptrdiff_t(i));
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
    walk(QAccessible::queryAccessibleInterface(&window));
    QStringList expected;
    for (int R = 1; R <= 9; ++R)
        for (int C = 1; C <= 9; ++C)
            expected << QStringLiteral("rij %1, kolom %2").arg(R).arg(C);
    QCOMPARE(found, expected);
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
