#include "app/startup.h"

#include "platform/application.h"

#include <QGuiApplication>

#include <cstring>

void startApplication()
{
    QCoreApplication::setApplicationVersion(QStringLiteral(VAKKENWERK_PRODUCT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.vakkenwerk"));
    Application().Initialize();
    Application().SetTitle(QStringLiteral("vakkenwerk"));
}

void choosePlatform(int argc, char **argv)
{
    bool named = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i)
        named = named || std::strcmp(argv[i], "-platform") == 0 ||
                std::strcmp(argv[i], "--platform") == 0;
    if (!named && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
