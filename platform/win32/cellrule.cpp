/*
 * Measures text in code points rather than code units, and cuts arriving text at the first
 * character a cell does not take.
 */
#include "platform/win32/cellrule.h"

namespace win32 {

namespace {

bool isHigh(Char c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLow(Char c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool showsNothing(Char c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == u' ' || c == 0xA0 ||
           c == 0x2028 || c == 0x2029 || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF;
}

} // namespace

std::ptrdiff_t characterCount(StringView text)
{
    std::ptrdiff_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++count) {
        // A high half with no low half after it counts as one by itself.
        if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]))
            ++i;
    }
    return count;
}

String admissible(StringView arriving, std::ptrdiff_t room)
{
    String kept;
    // Room is spent once a round, so a surrogate pair costs one: with a room of 2, a pair followed
    // by "ab" leaves the pair and "a".
    for (std::size_t i = 0; i < arriving.size() && room > 0; --room) {
        const Char c = arriving[i];
        if (isHigh(c)) {
            if (i + 1 == arriving.size() || !isLow(arriving[i + 1]))
                break;
            kept.append(arriving.substr(i, 2));
            i += 2;
            continue;
        }
        if (isLow(c) || showsNothing(c))
            break;
        kept += c;
        ++i;
    }
    return kept;
}

} // namespace win32
