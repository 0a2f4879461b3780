#pragma once

// The class library's strings, colours and images as Qt's, each way.

#include "classlib/forms.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Text between the class library's strings and Qt's: the same UTF-16 code
// units, viewed where a view serves, never re-encoded.
inline StringView stringView(QStringView text)
{
    return StringView(reinterpret_cast<const Char *>(text.utf16()), std::size_t(text.size()));
}
inline QStringView qStringView(StringView text)
{
    return QStringView(text.data(), qsizetype(text.size()));
}
inline QString qString(StringView text)
{
    return qStringView(text).toString();
}
inline String fromQString(const QString &text)
{
    return text.toStdU16String();
}
inline QStringList qStringList(const std::vector<String> &texts)
{
    QStringList list;
    list.reserve(qsizetype(texts.size()));
    for (const String &text : texts)
        list << qString(text);
    return list;
}
inline std::vector<String> fromQStringList(const QStringList &texts)
{
    std::vector<String> list;
    list.reserve(std::size_t(texts.size()));
    for (const QString &text : texts)
        list.push_back(fromQString(text));
    return list;
}

// The class library's colour and icon as Qt's.
inline QColor qColor(TColor color)
{
    return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}
inline QImage qImage(const TIcon &icon)
{
    if (icon.Pixels.empty())
        return QImage();
    bool opaque = true;
    for (const std::uint32_t pixel : icon.Pixels)
        opaque = opaque && pixel >> 24 == 0xFF;
    QImage image(icon.Width, icon.Height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    for (int y = 0; y < icon.Height; ++y)
        for (int x = 0; x < icon.Width; ++x)
            image.setPixel(x, y, icon.Pixels[size_t(y) * size_t(icon.Width) + size_t(x)]);
    return image;
}
