/*
 * Names the label's QObject and colours its text through the widget's palette.
 */
#include "platform/qt/label.h"

#include "platform/qt/qtypes.h"

QtLabel::QtLabel(QWidget *parent, String name) : QLabel(parent), TLabel(std::move(name))
{
    setObjectName(qString(Name()));
}

void QtLabel::SetFontColor(TColor color)
{
    // A copy, so the other roles stay.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, qColor(color));
    setPalette(colours);
}
