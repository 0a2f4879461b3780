#pragma once

#include <QProxyStyle>

// Qt's "Windows" style, the classic look of the desktop the program was first
// made for, with one change of method: the sunken frame of an edit field is
// drawn as eight one-pixel rectangles rather than as polylines. The pixels are
// the same; the rectangles are much cheaper to paint, and all 81 cells are
// repainted twice in every solve run.
class ClassicStyle : public QProxyStyle
{
public:
    ClassicStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
