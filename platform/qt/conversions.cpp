/*
 * Converts without regard to the locale; StrToInt() checks each character itself and reports every
 * failure through notAnInteger().
 */
#include "platform/qt/conversions.h"

#include "platform/qt/exception.h"

#include <limits>

QString IntToStr(int value)
{
    return QString::number(value);
}

namespace {

[[noreturn]] void notAnInteger(QStringView text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

int StrToInt(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Catches both an empty text and a lone sign.
    if (i == text.size())
        notAnInteger(text);

    // Accumulate as a negative number so that INT_MIN fits.
    constexpr long long lowest = std::numeric_limits<int>::min();
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            notAnInteger(text);
        value = value * 10 - (c - u'0');
        // Tested after every digit, so that value cannot overflow however long the text is.
        if (value < lowest)
            notAnInteger(text);
    }
    if (!negative) {
        // "2147483648" passes the loop as -2147483648 and is turned away here, its positive value
        // being one too large.
        if (-value > std::numeric_limits<int>::max())
            notAnInteger(text);
        return static_cast<int>(-value);
    }
    return static_cast<int>(value);
}
