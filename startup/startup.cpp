#include "startup/startup.h"

#include "platform/qt/application.h"

#include <QGuiApplication>

void startApplication()
{
    QCoreApplication::setApplicationVersion(QStringLiteral(VAKKENWERK_PRODUCT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.vakkenwerk"));
    qtApplication().Initialize();
    qtApplication().SetTitle(u"vakkenwerk");
}

void choosePlatform(const QString &platform)
{
    if (platform.isNull() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
