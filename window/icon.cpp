#include "window/icon.h"

QImage vakkenwerkIcon()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (const int line : {1, 11, 21, 31})
        for (int y = 0; y < 32; ++y)
            image.setPixel(line, y, black);
    for (const int line : {0, 11, 21, 31})
        for (int x = 1; x < 32; ++x) // column x = 0 stays white
            image.setPixel(x, line, black);
    return image;
}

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

} // namespace

QImage desktopIcon(int size)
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
