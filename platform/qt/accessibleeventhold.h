#pragma once

#include <QAccessible>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class QAccessibleEvent;

// Keeps the accessibility clients (a screen reader) from being flooded while a
// handler holds the application, and leaves them right afterwards. While a
// RunHold lives, every accessibility update except focus changes and objects
// made or destroyed is held back, whatever control it comes from (a control,
// or a child of a control's accessible interface, by its index). A solve run
// changes some 800 states; a screen reader that gets them one by one as they
// happen falls behind, or (Orca) drops what comes while more than 100 wait,
// the announcement of the run's result among them.
//
// When the hold ends, what a client needs to stay right is sent on, in
// batches at a pace a screen reader keeps up with, and only then what the
// application announces (see whenSentOn): a screen reader speaks the
// announcement with every state it keeps already current. For every control
// whose state (checked, enabled ...) differs from what it was before the hold,
// one state change with the state that differs (for a control shown or
// hidden: that), so that a client that keeps the states it has read (as
// at-spi2's cache does: it corrects a kept state only from an update of that
// control) has the current ones; a name or description that changed is sent
// once. A state that changed and changed back sends nothing; text changes are
// not sent, since clients read the text afresh. Nothing is held while
// accessibility is off.
//
// A hold may instead let the announcement go first (the reset): what is sent
// on then trails it at a slower pace (see trailingBatchSize), so that the
// screen reader, busy with the announcement and then with the corrections,
// keeps its queue short. Orca takes every state change that sets a check box
// (the reset sets some 600 candidates) through its whole handling, some 4 ms
// each on a loaded machine: at 400 a second its queue grew past 500 events,
// and it dropped the announcement. Of a run's changes, which mostly clear
// check boxes, it handled fewer than 100 of 650 that far.
//
// A check box drawn by its panel (QtCheckBox) that no client knows (see
// QtCheckBox::knownToClients: no client has read its state, no state change of
// it has gone out) is left out of what is sent on: no cache can hold a stale
// state of it, and a fresh read gives the current one. A solve run changes
// 729 of them; a screen reader reads only the few the user reviews. This
// leans on Qt 6.4 reading a state only through the accessible interface's
// state() (the AT-SPI bridge answering GetState, or building a state-changed
// signal), so that the interface sees every read a client makes.
//
// A focus change is passed on only when it is true: Qt 6.4 reports the
// control that loses the focus as focused (QWidget::clearFocus, as when the
// focused control is disabled for a run), which a screen reader takes for
// that control having the focus.
class AccessibleEventHold : public QObject
{
    Q_OBJECT

public:
    // Hooks the hold into Qt's accessibility updates, once.
    static void install();
    // What is said once a hold is over: after what it held has been sent on
    // (the states current when the announcement is spoken), or first, with
    // what it held trailing it.
    enum class Announcing
    {
        AfterUpdates,
        First
    };
    // Called by QtApplication as the first RunHold begins and the last one
    // ends; what is held is held while RunHold::holding().
    static void begin();
    static void end(Announcing announcing = Announcing::AfterUpdates);
    // Whether updates are held, or still to be sent on.
    static bool sendingOn();
    // Calls `then` once what is held has been sent on (at once when nothing
    // is); not if `context` is gone by then.
    static void whenSentOn(QObject *context, std::function<void()> then);

    // The pace of what is sent on once a hold is over: a batch a tick, the
    // first at once; 400 updates a second, so that a client that keeps all
    // 810 check boxes is right within 2 seconds. Orca 43, on two cores with
    // a load of 7, kept its queue under 80 events long at this pace after a
    // run (it calls more than 100 a deluge, and drops notifications then).
    static constexpr int batchSize = 20;
    static constexpr int tickMilliseconds = 50;
    // The pace of what trails an announcement that went first: 100 updates a
    // second, which Orca keeps up with whatever the updates are.
    static constexpr int trailingBatchSize = 5;

private:
    AccessibleEventHold();
    static AccessibleEventHold *instance();
    static void update(QAccessibleEvent *event);
    static QAccessible::State stateOf(QAccessibleInterface *interface);

    void hold(QAccessibleEvent *event);
    void sendBatch(std::size_t size);
    void runWaiting();

    struct Held
    {
        QPointer<QObject> object;
        int child = -1;
        quint64 before = 0;  // the states before the first held change
        quint64 changed = 0; // the states changed meanwhile
        bool nameChanged = false;
        bool descriptionChanged = false;
    };
    using Key = std::pair<const QObject *, int>;
    QHash<Key, std::size_t> m_index; // into m_held
    std::vector<Held> m_held;
    std::size_t m_sent = 0;       // how much of m_held has been sent on
    bool m_announceFirst = false; // what is sent on trails the announcement
    std::size_t m_batchSize = batchSize;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
    QTimer m_sender;
};
