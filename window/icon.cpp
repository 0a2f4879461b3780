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
