// Writes the program's icon at one of the desktop's sizes to a PNG file:
//
//   vakkenwerk-icon SIZE OUTPUT.png      SIZE one of 16, 32, 48, 64, 128, 256
//
// The icon is window/icon.h's desktopIcon().

#include "platform/qt/qtypes.h"
#include "window/icon.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const TIcon pixels = argc == 3 ? desktopIcon(QString::fromLocal8Bit(argv[1]).toInt()) : TIcon();
    if (pixels.Pixels.empty()) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png (SIZE 16, 32, 48, 64, 128 or 256)\n",
                     argv[0]);
        return 2;
    }
    const QImage icon = qImage(pixels);
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
