#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>

#include <array>

class QStyleOptionFrame;

// Qt's "Windows" style, the classic look of the desktop the program was first
// made for, with two changes of method, to the same pixels:
// - the sunken frame of an edit field is drawn as eight one-pixel rectangles
//   rather than as polylines;
// - an edit field's panel (its background and that frame), which all 81 cells
//   repaint twice in every solve run, is drawn once for each look and then
//   copied, where the painter copies pixels as they are (the raster engine,
//   whole pixels, no opacity or composition of its own) and the panel covers
//   its place wholly.
class ClassicStyle : public QProxyStyle
{
public:
    ClassicStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    // What an edit field's panel is drawn from: its size, line width, state,
    // direction and its palette's colours (every group's, and which group is
    // current). Two options alike in all of this give the same pixels.
    template <std::size_t N> struct Words
    {
        std::array<quint64, N> words{};
        friend bool operator==(const Words &a, const Words &b) { return a.words == b.words; }
        friend size_t qHash(const Words &key, size_t seed = 0)
        {
            return qHashBits(key.words.data(), sizeof(key.words), seed);
        }
    };
    using PanelKey = Words<6 + QPalette::NColorGroups * QPalette::NColorRoles>;

    // A palette by its cache key, in a state and a place.
    using ShortKey = Words<5>;

    // Draws the panel of `option` from the panels drawn before; false where it
    // cannot be copied (and is to be drawn as it is).
    bool drawPanelCopy(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    // The panel `frame` draws, at the origin: drawn once for each look, or a
    // null image where it cannot be copied.
    QImage panelFor(const QStyleOptionFrame &frame, const QWidget *widget) const;
    void drawFrame(const QStyleOption *option, QPainter *painter) const;

    mutable QHash<PanelKey, QImage> m_panels; // a null image: not opaque, or not plain colours
    mutable QHash<ShortKey, QImage> m_panelsByPalette;
};
