#include "platform/qt/desktopaccessibility.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtGui/private/dbusconnection_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

namespace {

const QString statusService = QStringLiteral("org.a11y.Bus");
const QString statusPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");

// The bridge keeps its connection to the session's status in a member of its
// own. An explicit instantiation may name a private member, so this reaches it
// without changing how Qt's class is laid out or seen.
struct BridgeConnection
{
    using type = DBusConnection *QSpiAccessibleBridge::*;
    friend type memberOf(BridgeConnection);
};
template <typename Tag, typename Tag::type Member> struct Reach
{
    friend typename Tag::type memberOf(Tag) { return Member; }
};
template struct Reach<BridgeConnection, &QSpiAccessibleBridge::dbusConnection>;

QSpiAccessibleBridge *bridge()
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? dynamic_cast<QSpiAccessibleBridge *>(integration->accessibility())
                       : nullptr;
}

// Takes the status's changes from the session bus.
class StatusWatcher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public Q_SLOTS:
    void propertiesChanged(const QString &interface, const QVariantMap &changed,
                           const QStringList &invalidated)
    {
        if (interface != statusInterface)
            return;
        const auto names = {QStringLiteral("IsEnabled"), QStringLiteral("ScreenReaderEnabled")};
        for (const QString &name : names) {
            if (changed.contains(name) || invalidated.contains(name)) {
                DesktopAccessibility::readStatusAgain();
                return;
            }
        }
    }
};

} // namespace

void DesktopAccessibility::readStatusAgain()
{
    QSpiAccessibleBridge *spi = bridge();
    DBusConnection *connection = spi ? spi->*memberOf(BridgeConnection{}) : nullptr;
    if (!connection)
        return;
    // What Qt 6.4 does when the accessibility bus appears: read the status,
    // and join the bus (or leave it) when it says otherwise than before.
    QMetaObject::invokeMethod(connection, "serviceRegistered");
    // Started where the accessibility bus had put its address on the X
    // display, Qt 6.4 connects to it and counts itself enabled at once,
    // before the bridge listens, whatever the status says; the bridge is then
    // never told, and no later reading differs. Told here.
    if (connection->isEnabled() && !QAccessible::isActive() && spi->dBusConnection().isConnected())
        spi->enabledChanged(true);
}

void DesktopAccessibility::followDesktopStatus()
{
    if (!bridge())
        return;
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return;
    // Watched by name: also once the status's service appears later.
    auto *watcher = new StatusWatcher(qGuiApp);
    session.connect(statusService, statusPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), watcher,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

#include "desktopaccessibility.moc"
