#include "platform/qt/classicstyle.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Panels kept at most; a window has a few looks of its fields (the cells'
// two colours, enabled or not).
constexpr qsizetype keptPanels = 32;
// Palettes (each field's own, in each of its states) whose panel is known.
constexpr qsizetype keptPalettes = 1024;
// The largest panel kept, in pixels (a cell has 700).
constexpr qint64 largestPanel = 16384;

} // namespace

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    if (element == PE_PanelLineEdit && drawPanelCopy(option, painter, widget))
        return;
    if (element == PE_FrameLineEdit && option->rect.width() >= 4 && option->rect.height() >= 4) {
        drawFrame(option, painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool ClassicStyle::drawPanelCopy(const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    const QTransform &transform = painter->worldTransform();
    if (!frame || option->rect.isEmpty() ||
        qint64(option->rect.width()) * option->rect.height() > largestPanel ||
        !painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::Raster ||
        transform.type() > QTransform::TxTranslate || transform.dx() != qRound(transform.dx()) ||
        transform.dy() != qRound(transform.dy()) || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter->device()->devicePixelRatio() != 1.0)
        return false;

    // The same palette (by its cache key) in the same state and place draws
    // the same panel: most panels are found by that alone, without reading
    // the palette's colours.
    const QPalette &palette = option->palette;
    const ShortKey known{
        quint64(palette.cacheKey()),
        quint64(quint32(option->rect.width())) << 32 | quint32(option->rect.height()),
        quint64(quint32(frame->lineWidth)) << 32 | quint32(frame->midLineWidth),
        quint64(quint32(option->state.toInt())) << 32 | quint32(frame->features.toInt()),
        quint64(option->direction) << 32 | quint64(frame->frameShape) << 8 |
            quint64(palette.currentColorGroup())};
    auto kept = m_panelsByPalette.constFind(known);
    if (kept == m_panelsByPalette.cend()) {
        if (m_panelsByPalette.size() >= keptPalettes)
            m_panelsByPalette.clear();
        kept = m_panelsByPalette.insert(known, panelFor(*frame, widget));
    }
    if (kept->isNull())
        return false;
    painter->drawImage(option->rect.topLeft(), *kept);
    return true;
}

QImage ClassicStyle::panelFor(const QStyleOptionFrame &frame, const QWidget *widget) const
{
    PanelKey key;
    auto word = key.words.begin();
    *word++ = quint64(quint32(frame.rect.width())) << 32 | quint32(frame.rect.height());
    *word++ = quint64(quint32(frame.lineWidth)) << 32 | quint32(frame.midLineWidth);
    *word++ = quint64(quint32(frame.state.toInt())) << 32 | quint32(frame.features.toInt());
    *word++ = quint64(frame.direction) << 32 | quint32(frame.frameShape);
    const QPalette &palette = frame.palette;
    static_assert(QPalette::NColorGroups * QPalette::NColorRoles <= 64);
    quint64 &noBrush = *word++; // a bit for each role without a brush, group by group
    *word++ = quint64(palette.currentColorGroup());
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush &brush =
                palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            if (brush.style() == Qt::NoBrush) {
                noBrush |= quint64(1) << (group * QPalette::NColorRoles + role);
                ++word;
            } else if (brush.style() == Qt::SolidPattern) {
                *word++ = brush.color().rgba64();
            } else {
                return QImage(); // a pattern or a gradient is drawn where it lies
            }
        }
    }

    auto kept = m_panels.constFind(key);
    if (kept != m_panels.cend())
        return *kept;
    // Drawn once at the origin of a picture of its own, as it would be in
    // place; kept where it covers every pixel of its place.
    QImage drawn(frame.rect.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter picture(&drawn);
        QStyleOptionFrame atOrigin(frame);
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &atOrigin, &picture, widget);
    }
    bool opaque = true;
    for (int y = 0; y < drawn.height() && opaque; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width() && opaque; ++x)
            opaque = qAlpha(line[x]) == 255;
    }
    if (m_panels.size() >= keptPanels)
        m_panels.clear();
    return *m_panels.insert(key, opaque ? drawn.convertToFormat(QImage::Format_RGB32) : QImage());
}

void ClassicStyle::drawFrame(const QStyleOption *option, QPainter *painter) const
{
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
    // Inner line: shadow at the top and left, the window's colour at the bottom
    // and right.
    painter->fillRect(x + 1, y + 1, w - 3, 1, palette.shadow());
    painter->fillRect(x + 1, y + 1, 1, h - 3, palette.shadow());
    painter->fillRect(x + 1, y + h - 2, w - 2, 1, palette.window());
    painter->fillRect(x + w - 2, y + 1, 1, h - 2, palette.window());
}
