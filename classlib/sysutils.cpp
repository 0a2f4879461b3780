#include "classlib/sysutils.h"

#include <limits>

String IntToStr(int value)
{
    // Written from the end back; the magnitude as unsigned, so that INT_MIN fits.
    Char digits[12];
    Char *begin = digits + sizeof digits / sizeof digits[0];
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : unsigned(value);
    do {
        *--begin = static_cast<Char>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--begin = u'-';
    return String(begin, digits + sizeof digits / sizeof digits[0]);
}

namespace {

[[noreturn]] void notAnInteger(StringView text)
{
    throw EConvertError(u"'" + String(text) + u"' is not a valid integer value");
}

} // namespace

int StrToInt(StringView text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        notAnInteger(text);
    // Accumulated as a negative number so that INT_MIN fits.
    constexpr long long lowest = std::numeric_limits<int>::min();
    long long value = 0;
    for (; i < text.size(); ++i) {
        const Char c = text[i];
        if (c < u'0' || c > u'9')
            notAnInteger(text);
        value = value * 10 - (c - u'0');
        if (value < lowest)
            notAnInteger(text);
    }
    if (!negative) {
        if (-value > std::numeric_limits<int>::max())
            notAnInteger(text);
        return static_cast<int>(-value);
    }
    return static_cast<int>(value);
}

std::string Utf8(StringView text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | c >> 6);
            utf8 += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += char(0xE0 | c >> 12);
            utf8 += char(0x80 | (c >> 6 & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xF0 | c >> 18);
            utf8 += char(0x80 | (c >> 12 & 0x3F));
            utf8 += char(0x80 | (c >> 6 & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

String FromUtf8(std::string_view text)
{
    String utf16;
    utf16.reserve(text.size());
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        int more = lead < 0x80                   ? 0
                   : lead >= 0xC2 && lead < 0xE0 ? 1
                   : lead >= 0xE0 && lead < 0xF0 ? 2
                   : lead >= 0xF0 && lead < 0xF5 ? 3
                                                 : -1;
        char32_t c = more == 0   ? lead
                     : more == 1 ? lead & 0x1F
                     : more == 2 ? lead & 0x0F
                                 : lead & 0x07;
        size_t j = i + 1;
        bool valid = more >= 0 && i + more < text.size();
        for (int k = 0; valid && k < more; ++k, ++j) {
            if ((byte(j) & 0xC0) != 0x80)
                valid = false;
            else
                c = c << 6 | (byte(j) & 0x3F);
        }
        // Overlong forms, surrogates and what lies beyond Unicode are no characters.
        if (valid && ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
                      (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (!valid) {
            utf16 += u'\uFFFD';
            i += 1;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            utf16 += static_cast<Char>(0xD800 + (c >> 10));
            utf16 += static_cast<Char>(0xDC00 + (c & 0x3FF));
        } else {
            utf16 += static_cast<Char>(c);
        }
        i = j;
    }
    return utf16;
}

Exception::Exception(String message) : m_message(std::move(message)), m_utf8(Utf8(m_message)) {}

String ErrorReportText(const std::exception &error)
{
    String text;
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        text = own->Message();
    else
        text = FromUtf8(error.what());
    if (text.empty() || text.back() != u'.')
        text += u'.';
    return text;
}
