#include "platform/application.h"
#include "window/puzzle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qtApplication(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(VAKKENWERK_PRODUCT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("vakkenwerk"));
    Application().Initialize();
    Application().setTitle(QStringLiteral("vakkenwerk"));

    Thoofdblad hoofdblad;
    hoofdblad.show();
    return QApplication::exec();
}
