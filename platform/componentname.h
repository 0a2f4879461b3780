#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

// A control's name composed of a prefix and the decimal text of a number, as
// IntToStr writes it ("checkbox" and 1013 give "checkbox1013"). It is built on
// the stack: composing a name allocates nothing, which matters because the
// solver composes hundreds of thousands of them in one run.
class ComponentName
{
public:
    ComponentName(QLatin1String prefix, int number)
    {
        for (const char c : prefix)
            m_chars[m_size++] = static_cast<char16_t>(c);
        char16_t digits[12];
        int count = 0;
        unsigned magnitude = number < 0 ? 0u - static_cast<unsigned>(number) : number;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (number < 0)
            m_chars[m_size++] = u'-';
        while (count > 0)
            m_chars[m_size++] = digits[--count];
    }

    QStringView view() const { return QStringView(m_chars, m_size); }
    operator QStringView() const { return view(); }
    QString toString() const { return view().toString(); }

private:
    static constexpr int capacity = 32; // longest prefix used here is 8
    char16_t m_chars[capacity];
    qsizetype m_size = 0;
};
