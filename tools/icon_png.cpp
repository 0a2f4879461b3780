// Writes the program's icon at one of the desktop's sizes to a PNG file:
//
//   vakkenwerk-icon SIZE OUTPUT.png      SIZE one of 16, 32, 48, 64, 128, 256
//
// Every size keeps the grid crisp: one-pixel lines, scaled only by whole
// multiples and without smoothing. 32, 64, 128 and 256 are the window's icon
// (32 x 32) at 1, 2, 4 and 8 times; 16 and 48 are the same grid drawn for 16
// pixels (halving the 32 x 32 icon would drop every other line) at 1 and 3
// times.

#include "window/icon.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// The 3 x 3 grid for 16 pixels: black one-pixel lines at 0, 5, 10 and 15 in
// both directions, boxes of 4 x 4 white pixels.
QImage smallIcon()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (const int line : {0, 5, 10, 15}) {
        for (int i = 0; i < 16; ++i) {
            image.setPixel(line, i, black);
            image.setPixel(i, line, black);
        }
    }
    return image;
}

QImage scaledBy(const QImage &image, int factor)
{
    return image.scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

// The icon at `size` pixels, or a null image for a size not offered.
QImage iconAt(int size)
{
    switch (size) {
    case 16:
    case 48:
        return scaledBy(smallIcon(), size / 16);
    case 32:
    case 64:
    case 128:
    case 256:
        return scaledBy(vakkenwerkIcon(), size / 32);
    default:
        return QImage();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QImage icon = argc == 3 ? iconAt(QString::fromLocal8Bit(argv[1]).toInt()) : QImage();
    if (icon.isNull()) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png (SIZE 16, 32, 48, 64, 128 or 256)\n",
                     argv[0]);
        return 2;
    }
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
