#pragma once

#include <QString>
#include <QStringView>

#include <cstring>

// A control's name composed of a prefix and the decimal text of a number, as
// IntToStr writes it (u"checkbox" and 1013 give "checkbox1013"). It is built on
// the stack: composing a name allocates nothing, which matters because the
// solver composes hundreds of thousands of them in one run.
class ComponentName
{
public:
    ComponentName(QStringView prefix, int number)
    {
        Q_ASSERT(prefix.size() <= maxPrefix);
        std::memcpy(m_chars, prefix.utf16(), static_cast<size_t>(prefix.size()) * sizeof(char16_t));
        m_size = prefix.size();
        if (number < 0)
            m_chars[m_size++] = u'-';
        unsigned magnitude = number < 0 ? 0u - static_cast<unsigned>(number) : number;
        // The digits are written from the last one back, two at a time.
        m_size += digitCount(magnitude);
        char16_t *digit = m_chars + m_size;
        while (magnitude >= 100) {
            digit -= 2;
            std::memcpy(digit, digitPairs + 2 * (magnitude % 100), 2 * sizeof(char16_t));
            magnitude /= 100;
        }
        if (magnitude >= 10) {
            digit -= 2;
            std::memcpy(digit, digitPairs + 2 * magnitude, 2 * sizeof(char16_t));
        } else {
            *--digit = static_cast<char16_t>(u'0' + magnitude);
        }
    }

    QStringView view() const { return QStringView(m_chars, m_size); }
    operator QStringView() const { return view(); }
    QString toString() const { return view().toString(); }

private:
    static int digitCount(unsigned value)
    {
        int count = 1;
        while (value >= 10000) {
            value /= 10000;
            count += 4;
        }
        return count + (value >= 10) + (value >= 100) + (value >= 1000);
    }

    // "00", "01", .. "99" one after the other.
    static constexpr char16_t digitPairs[] = u"00010203040506070809"
                                             u"10111213141516171819"
                                             u"20212223242526272829"
                                             u"30313233343536373839"
                                             u"40414243444546474849"
                                             u"50515253545556575859"
                                             u"60616263646566676869"
                                             u"70717273747576777879"
                                             u"80818283848586878889"
                                             u"90919293949596979899";
    static constexpr qsizetype maxPrefix = 16; // the longest used here is 8
    char16_t m_chars[maxPrefix + 11];          // a sign and ten digits
    qsizetype m_size = 0;
};
