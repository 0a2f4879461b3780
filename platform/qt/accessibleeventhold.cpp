#include "platform/qt/accessibleeventhold.h"

#include "classlib/forms.h"
#include "platform/qt/accessiblestates.h"
#include "platform/qt/checkbox.h"
#include "platform/qt/checkboxaccessible.h"

#include <QAccessibleEvent>
#include <QWidget>

namespace {

using accessiblestates::bitsOf;
using accessiblestates::stateFromBits;

quint64 invisibleBit()
{
    QAccessible::State invisible;
    invisible.invisible = true;
    return bitsOf(invisible);
}

// The handler that was installed before the hold's (none: Qt's platform
// bridge then takes the updates).
QAccessible::UpdateHandler previousHandler = nullptr;

// Whether an update goes on to the clients at once, even during a hold.
bool passesAlways(const QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::Focus:
    case QAccessible::ObjectCreated:
    case QAccessible::ObjectDestroyed:
        return true;
    default:
        return false;
    }
}

// A focus change about a control that does not have the focus.
bool falseFocus(const QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus || event->child() >= 0)
        return false;
    const auto *widget = qobject_cast<const QWidget *>(event->object());
    return widget && !widget->hasFocus();
}

// The check box drawn by its panel that an update is about, if it is one.
QtCheckBox *checkBoxOf(QAccessibleInterface *interface)
{
    return interface ? qobject_cast<QtCheckBox *>(interface->object()) : nullptr;
}

QAccessibleInterface *interfaceOf(QObject *object, int child)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    if (interface && child >= 0)
        interface = interface->child(child);
    return interface && interface->isValid() ? interface : nullptr;
}

} // namespace

AccessibleEventHold::AccessibleEventHold()
{
    m_sender.setInterval(tickMilliseconds);
    connect(&m_sender, &QTimer::timeout, this, [this] { sendBatch(m_batchSize); });
}

// The state as the hold reads it for itself: a check box drawn by its panel
// does not count this as a client's read.
QAccessible::State AccessibleEventHold::stateOf(QAccessibleInterface *interface)
{
    if (const QtCheckBox *box = checkBoxOf(interface))
        return CheckBoxAccessible::stateOf(*box);
    return interface->state();
}

AccessibleEventHold *AccessibleEventHold::instance()
{
    static AccessibleEventHold *hold = new AccessibleEventHold;
    return hold;
}

void AccessibleEventHold::install()
{
    static const bool installed = [] {
        instance();
        previousHandler = QAccessible::installUpdateHandler(&AccessibleEventHold::update);
        return true;
    }();
    Q_UNUSED(installed);
}

void AccessibleEventHold::begin()
{
    AccessibleEventHold *hold = instance();
    hold->m_sender.stop();
}

void AccessibleEventHold::end(Announcing announcing)
{
    AccessibleEventHold *hold = instance();
    hold->m_announceFirst = announcing == Announcing::First;
    hold->m_batchSize = hold->m_announceFirst ? trailingBatchSize : batchSize;
    // The first batch once the handler that held the application has
    // returned to the event loop (and said what it says).
    QTimer::singleShot(0, hold, [hold] {
        if (RunHold::holding() || hold->m_sender.isActive())
            return;
        if (hold->m_announceFirst)
            hold->runWaiting();
        hold->sendBatch(hold->m_batchSize);
        if (sendingOn())
            hold->m_sender.start();
    });
}

bool AccessibleEventHold::sendingOn()
{
    const AccessibleEventHold *hold = instance();
    return RunHold::holding() || hold->m_sent < hold->m_held.size();
}

void AccessibleEventHold::whenSentOn(QObject *context, std::function<void()> then)
{
    AccessibleEventHold *hold = instance();
    if (RunHold::holding() || (sendingOn() && !hold->m_announceFirst)) {
        hold->m_waiting.emplace_back(context, std::move(then));
        return;
    }
    hold->runWaiting(); // what waited before goes first
    then();
}

// What waits goes now, in the order it came; what it does (an announcement)
// is no longer held.
void AccessibleEventHold::runWaiting()
{
    const auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (const auto &[context, then] : waiting)
        if (context)
            then();
}

void AccessibleEventHold::update(QAccessibleEvent *event)
{
    if (falseFocus(event))
        return;
    if (RunHold::holding() && !passesAlways(event)) {
        instance()->hold(event);
        return;
    }
    // A state change that goes out to the clients makes a check box's state
    // known to them (its name alone does not).
    if (event->type() == QAccessible::StateChanged)
        if (QtCheckBox *box = checkBoxOf(event->accessibleInterface()))
            box->setKnownToClients();
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    // Qt's bridge takes the update when no handler is installed.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

void AccessibleEventHold::hold(QAccessibleEvent *event)
{
    const QAccessible::Event type = event->type();
    if (type != QAccessible::StateChanged && type != QAccessible::NameChanged &&
        type != QAccessible::DescriptionChanged && type != QAccessible::ObjectShow &&
        type != QAccessible::ObjectHide)
        return;
    QObject *object = event->object();
    if (!object)
        return;
    const Key key(object, event->child());
    // An entry already sent on, or of a control destroyed since, starts anew.
    const auto found = m_index.constFind(key);
    std::size_t index = found == m_index.cend() ? m_held.size() : *found;
    if (index == m_held.size() || index < m_sent || m_held[index].object != object) {
        Held fresh;
        fresh.object = object;
        fresh.child = event->child();
        index = m_held.size();
        m_held.push_back(fresh);
        m_index.insert(key, index);
    }
    Held &held = m_held[index];
    if (type == QAccessible::NameChanged) {
        held.nameChanged = true;
    } else if (type == QAccessible::DescriptionChanged) {
        held.descriptionChanged = true;
    } else {
        // Shown or hidden: a change of the state "invisible".
        const quint64 changed =
            type == QAccessible::StateChanged
                ? bitsOf(static_cast<QAccessibleStateChangeEvent *>(event)->changedStates())
                : invisibleBit();
        const quint64 fresh = changed & ~held.changed;
        if (fresh) {
            // The event comes after the change: before it, those states were
            // the other way round.
            if (QAccessibleInterface *interface = event->accessibleInterface())
                held.before |= (bitsOf(stateOf(interface)) ^ fresh) & fresh;
            held.changed |= fresh;
        }
    }
}

void AccessibleEventHold::sendBatch(std::size_t size)
{
    if (RunHold::holding())
        return; // the end of the hold starts again
    std::size_t sent = 0;
    while (m_sent < m_held.size() && sent < size) {
        const Held held = m_held[m_sent++];
        QAccessibleInterface *interface =
            held.object ? interfaceOf(held.object, held.child) : nullptr;
        const QtCheckBox *box = checkBoxOf(interface);
        if (!interface || (box && !box->knownToClients()))
            continue;
        // One state a change: clients learn of several at once only in part.
        const QAccessible::State now = stateOf(interface);
        const quint64 differ = (bitsOf(now) ^ held.before) & held.changed;
        for (quint64 bit = 1; bit && bit <= differ; bit <<= 1) {
            if (!(differ & bit))
                continue;
            if (bit == invisibleBit()) {
                QAccessibleEvent change(held.object, now.invisible ? QAccessible::ObjectHide
                                                                   : QAccessible::ObjectShow);
                change.setChild(held.child);
                QAccessible::updateAccessibility(&change);
            } else {
                QAccessibleStateChangeEvent change(held.object, stateFromBits(bit));
                change.setChild(held.child);
                QAccessible::updateAccessibility(&change);
            }
            ++sent;
        }
        for (const auto &[flag, type] :
             {std::pair(held.nameChanged, QAccessible::NameChanged),
              std::pair(held.descriptionChanged, QAccessible::DescriptionChanged)}) {
            if (!flag)
                continue;
            QAccessibleEvent change(held.object, type);
            change.setChild(held.child);
            QAccessible::updateAccessibility(&change);
            ++sent;
        }
    }
    if (m_sent < m_held.size())
        return;
    m_sender.stop();
    m_held.clear();
    m_index.clear();
    m_sent = 0;
    // What waited for all this goes now.
    runWaiting();
}
