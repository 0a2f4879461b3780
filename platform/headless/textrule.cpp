#include "platform/headless/textrule.h"

namespace headless {

namespace {

bool highSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool lowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Control characters, line breaks, blanks and the default-ignorable code
// points of the basic plane that a keyboard or a paste brings.
bool cuts(char32_t c)
{
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x034F || c == 0x1680 ||
           (c >= 0x115F && c <= 0x1160) || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

} // namespace

String keptOf(StringView arriving, std::ptrdiff_t room)
{
    std::size_t end = 0;
    std::ptrdiff_t characters = 0;
    while (end < arriving.size() && (room <= 0 || characters < room)) {
        char32_t c = arriving[end];
        std::size_t units = 1;
        if (highSurrogate(c)) {
            if (end + 1 == arriving.size() || !lowSurrogate(arriving[end + 1]))
                break;
            c = 0x10000 + ((c - 0xD800) << 10) + (arriving[end + 1] - 0xDC00);
            units = 2;
        } else if (lowSurrogate(c)) {
            break;
        }
        if (cuts(c))
            break;
        end += units;
        ++characters;
    }
    return String(arriving.substr(0, end));
}

} // namespace headless
