#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <cstring>
#include <string>
#include <vector>

// The controls that a window owns, found by name without regard to case.
//
// find() answers exactly as a walk over the controls in the order they were
// added would, comparing each name with QString::compare(..., Qt::CaseInsensitive)
// and taking the first that is equal; an empty name finds nothing.
//
// Names shaped as the program composes them, ASCII letters followed by a
// decimal number of at most four digits without a leading zero ("edit5",
// "CheckBox1013"), take a short way: one table per prefix, indexed by the
// number. A lookup compares the asked name's first letters with each prefix
// without regard to case, reads the number and loads the table's entry: no
// hashing, no allocation. Names of any other shape take the walk itself, as do
// names the tables miss once a name outside ASCII has been added.
//
// The controls live exactly as long as the window that owns them and the index.
class ComponentIndex
{
public:
    // Adds a control under its current objectName().
    void add(QObject *component);

    // The first control added whose name equals `name` without regard to case,
    // or nullptr.
    QObject *find(QStringView name) const;

    // Number of controls added, and the control added index-th (from 0).
    qsizetype size() const { return static_cast<qsizetype>(m_all.size()); }
    QObject *at(qsizetype index) const { return m_all[static_cast<size_t>(index)].component; }

private:
    // The controls whose names are `prefix` followed by a number.
    struct NumberedControls
    {
        std::u16string prefix;           // ASCII small letters
        std::vector<QObject *> byNumber; // nullptr where no control has that number
    };

    struct NamedControl
    {
        QString name;
        QObject *component;
    };

    static constexpr unsigned maxDigits = 4;

    // Whether `asked`, at least as long as `prefix`, starts with the letters of
    // `prefix` in any case.
    static bool startsWithLetters(QStringView asked, const std::u16string &prefix);
    // The value of `digits`, a decimal number of 1 to maxDigits digits without
    // a leading zero; false for any other text.
    static bool numberOf(QStringView digits, unsigned *number);
    // The walk over all controls.
    QObject *findByComparison(QStringView name) const;

    std::vector<NumberedControls> m_numbered;
    std::vector<NamedControl> m_all; // in the order added
    // No name added holds a character outside ASCII. Then only a name that the
    // tables hold can equal a name of the short way's shape; a letter outside
    // ASCII may equal an ASCII letter (the Kelvin sign is a "k").
    bool m_allAscii = true;
};

inline bool ComponentIndex::startsWithLetters(QStringView asked, const std::u16string &prefix)
{
    // Setting bit 5 maps an ASCII capital to its small letter, and nothing
    // else to an ASCII letter; four characters are compared as one word.
    constexpr quint64 smallBits = 0x0020002000200020ull;
    const char16_t *chars = asked.utf16();
    const char16_t *small = prefix.data();
    const size_t size = prefix.size();
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        quint64 word;
        quint64 smallWord;
        std::memcpy(&word, chars + i, sizeof word);
        std::memcpy(&smallWord, small + i, sizeof smallWord);
        if ((word | smallBits) != smallWord)
            return false;
    }
    for (; i < size; ++i) {
        if ((chars[i] | 0x20) != small[i])
            return false;
    }
    return true;
}

inline bool ComponentIndex::numberOf(QStringView digits, unsigned *number)
{
    if (digits.isEmpty() || digits.size() > maxDigits || unsigned(digits[0].unicode() - u'1') > 8u)
        return false;
    unsigned value = 0;
    for (const QChar c : digits) {
        const unsigned digit = unsigned(c.unicode() - u'0');
        if (digit > 9u)
            return false;
        value = 10 * value + digit;
    }
    *number = value;
    return true;
}

inline QObject *ComponentIndex::find(QStringView name) const
{
    for (const NumberedControls &numbered : m_numbered) {
        const auto letters = static_cast<qsizetype>(numbered.prefix.size());
        unsigned number;
        if (name.size() <= letters || !startsWithLetters(name, numbered.prefix) ||
            !numberOf(name.sliced(letters), &number))
            continue;
        if (number < numbered.byNumber.size() && numbered.byNumber[number])
            return numbered.byNumber[number];
        return m_allAscii ? nullptr : findByComparison(name);
    }
    return findByComparison(name);
}
