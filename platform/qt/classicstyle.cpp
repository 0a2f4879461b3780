#include "platform/qt/classicstyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameLineEdit || option->rect.width() < 4 || option->rect.height() < 4) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect &r = option->rect;
    const QPalette &palette = option->palette;
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    // Outer line: dark at the top and left, light at the bottom and right.
    painter->fillRect(x, y, w - 1, 1, palette.dark());
    painter->fillRect(x, y, 1, h - 1, palette.dark());
    painter->fillRect(x, y + h - 1, w, 1, palette.light());
    painter->fillRect(x + w - 1, y, 1, h, palette.light());
    // Inner line: shadow at the top and left, button face at the bottom and right.
    painter->fillRect(x + 1, y + 1, w - 3, 1, palette.shadow());
    painter->fillRect(x + 1, y + 1, 1, h - 3, palette.shadow());
    painter->fillRect(x + 1, y + h - 2, w - 2, 1, palette.button());
    painter->fillRect(x + w - 2, y + 1, 1, h - 2, palette.button());
}
