#include "platform/characters.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>

QStringList characters(QStringView text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype start = 0, end = finder.toNextBoundary(); end != -1;
         start = end, end = finder.toNextBoundary())
        result << text.mid(start, end - start).toString();
    return result;
}

QString shownInMessage(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isPrint(c))
            shown += QString::fromUcs4(&c, 1);
        else
            shown += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

bool within(const Range *begin, const Range *end, char32_t c)
{
    return std::any_of(begin, end, [c](const Range &r) { return r.first <= c && c <= r.last; });
}

template <std::size_t N> bool within(const Range (&ranges)[N], char32_t c)
{
    return within(std::begin(ranges), std::end(ranges), c);
}

} // namespace

// Default_Ignorable_Code_Point, as Unicode derives it (DerivedCoreProperties.txt):
// Other_Default_Ignorable_Code_Point + Cf + Variation_Selector - White_Space
// - FFF9..FFFB - 13430..13440 - Prepended_Concatenation_Mark. The lists are
// PropList.txt's (Unicode 15.0); the general category is Qt's.
bool isDefaultIgnorable(char32_t c)
{
    static const Range otherIgnorable[] = {
        {0x034F, 0x034F},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x2065, 0x2065},
        {0x3164, 0x3164},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0xE0000, 0xE0000},
        {0xE0002, 0xE001F}, {0xE0080, 0xE00FF}, {0xE01F0, 0xE0FFF},
    };
    static const Range variationSelector[] = {
        {0x180B, 0x180D}, {0x180F, 0x180F}, {0xFE00, 0xFE0F}, {0xE0100, 0xE01EF}};
    static const Range visibleFormat[] = {
        {0xFFF9, 0xFFFB}, {0x13430, 0x13440},                   // annotation, hieroglyph format
        {0x0600, 0x0605}, {0x06DD, 0x06DD},   {0x070F, 0x070F}, // Prepended_Concatenation_Mark
        {0x0890, 0x0891}, {0x08E2, 0x08E2},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    };
    if (within(otherIgnorable, c) || within(variationSelector, c))
        return true;
    return QChar::category(c) == QChar::Other_Format && !QChar::isSpace(c) &&
           !within(visibleFormat, c);
}

bool showsNothing(char32_t c)
{
    // Characters that are there to take a glyph's place and draw none.
    static const Range blank[] = {{0x2800, 0x2800}, {0x13441, 0x13442}};
    return isDefaultIgnorable(c) || QChar::isSpace(c) || within(blank, c);
}

QString admissible(QStringView arriving, qsizetype room)
{
    QString kept;
    for (const QString &character : characters(arriving)) {
        if (room-- <= 0)
            break;
        qsizetype end = 0;    // the end of what is kept of the character
        bool visible = false; // something in it besides format characters
        while (end < character.size()) {
            char32_t c = character[end].unicode();
            qsizetype length = 1;
            if (character[end].isHighSurrogate() && end + 1 < character.size() &&
                character[end + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(character[end], character[end + 1]);
                length = 2;
            }
            const QChar::Category category = QChar::category(c);
            if (category == QChar::Other_Control || category == QChar::Other_Surrogate ||
                showsNothing(c) || (end == 0 && QChar::isMark(c)))
                break;
            visible = visible || category != QChar::Other_Format;
            end += length;
        }
        if (visible)
            kept += QStringView(character).left(end);
        if (!visible || end < character.size())
            break;
    }
    return kept;
}
