#pragma once

#include "classlib/controls.h"

#include <cstdint>

#include <cstring>
#include <utility>
#include <vector>

// The controls that a window owns, found by name without regard to case.
//
// Every name added is ASCII (add() refuses any other: the window names its
// controls itself), and so is every name asked: the program composes them. For
// such names find() answers exactly as a walk over the controls in the order
// they were added would, comparing each name with the asked one without regard
// to case and taking the first that is equal; an empty name finds nothing.
// Letters compare as ASCII letters only (as the class library's SameText
// does), so a name asked with any character outside ASCII finds nothing.
//
// Names shaped as the program composes them, 2 to 8 ASCII letters followed by
// a decimal number of at most four digits without a leading zero ("edit5",
// "CheckBox1013"), take a short way: one table per prefix, indexed by the
// number. A lookup compares the asked name's letters with each prefix without
// regard to case (the window has two), reads the number and loads the table's
// entry: no hashing, no allocation, no loop over characters. Such a name that the
// table lacks names no control: a name added that equals it without regard to
// case would be of the same shape, and so in the table. Names of any other
// shape take the walk itself.
//
// The controls live exactly as long as the window that owns them and the index.
class ComponentIndex
{
public:
    // Adds a control under its current Name(). Throws
    // std::invalid_argument, adding nothing, when the name holds a character
    // outside ASCII.
    void add(TComponent *component);

    // The first control added whose name equals `name` without regard to case,
    // or nullptr.
    TComponent *find(StringView name) const;

    // Number of controls added.
    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(m_all.size()); }

private:
    // The controls whose names are `letters` letters followed by a number.
    struct NumberedControls
    {
        std::ptrdiff_t letters; // 2..8
        // The prefix in small letters as two words of four letters (of two
        // where it has fewer than four), the first and the last, overlapping
        // where it is shorter than eight (four).
        std::uint64_t head;
        std::uint64_t tail;
        std::vector<TComponent *> byNumber; // nullptr where no control has that number
        // byNumber's entries and their count, as a lookup reads them.
        TComponent *const *entries;
        unsigned count;
    };

    struct NamedControl
    {
        String name;
        TComponent *component;
    };

    static constexpr std::ptrdiff_t minLetters = 2;
    static constexpr std::ptrdiff_t maxLetters = 8;
    static constexpr std::ptrdiff_t maxDigits = 4;
    static constexpr unsigned notANumber = ~0u; // beyond every table

    // Whether the `table.letters` characters at `chars` are its prefix's
    // letters in any case. Setting bit 5 maps an ASCII capital to its small
    // letter and nothing else to an ASCII letter; the letters are compared as
    // two words that overlap where the prefix is shorter than two words.
    static bool sameLetters(const char16_t *chars, const NumberedControls &table);
    // The first and the last word of the `letters` (2..8) characters at
    // `chars`, as sameLetters compares them: words of four characters (of two
    // where there are fewer than four), with bit 5 of every character set.
    static std::pair<std::uint64_t, std::uint64_t> wordsOf(const char16_t *chars,
                                                           std::ptrdiff_t letters);
    template <class Word>
    static std::pair<std::uint64_t, std::uint64_t> headAndTail(const char16_t *chars,
                                                               std::ptrdiff_t letters);
    // The value of the `digits` (1 to maxDigits) characters at `chars`, a
    // decimal number without a leading zero; notANumber for any other text.
    static unsigned numberOf(const char16_t *chars, std::ptrdiff_t digits);
    // The walk over all controls.
    TComponent *findByComparison(StringView name) const;

    std::vector<NumberedControls> m_numbered;
    std::vector<NamedControl> m_all; // in the order added
};

template <class Word>
inline std::pair<std::uint64_t, std::uint64_t> ComponentIndex::headAndTail(const char16_t *chars,
                                                                           std::ptrdiff_t letters)
{
    constexpr std::ptrdiff_t perWord = sizeof(Word) / sizeof(char16_t);
    constexpr Word smallBits = Word(0x0020002000200020ull);
    Word head;
    Word tail;
    std::memcpy(&head, chars, sizeof head);
    std::memcpy(&tail, chars + letters - perWord, sizeof tail);
    return {head | smallBits, tail | smallBits};
}

inline std::pair<std::uint64_t, std::uint64_t> ComponentIndex::wordsOf(const char16_t *chars,
                                                                       std::ptrdiff_t letters)
{
    return letters >= 4 ? headAndTail<std::uint64_t>(chars, letters)
                        : headAndTail<std::uint32_t>(chars, letters);
}

inline bool ComponentIndex::sameLetters(const char16_t *chars, const NumberedControls &table)
{
    const std::pair<std::uint64_t, std::uint64_t> words = wordsOf(chars, table.letters);
    return (words.first == table.head) & (words.second == table.tail);
}

inline unsigned ComponentIndex::numberOf(const char16_t *chars, std::ptrdiff_t digits)
{
    const unsigned first = unsigned(chars[0]) - u'1';
    if (first > 8u)
        return notANumber;
    unsigned value = first + 1;
    bool wrong = false; // a character that is no digit
    if (digits >= 2) {
        const unsigned digit = unsigned(chars[1]) - u'0';
        wrong |= digit > 9u;
        value = 10 * value + digit;
    }
    if (digits >= 3) {
        const unsigned digit = unsigned(chars[2]) - u'0';
        wrong |= digit > 9u;
        value = 10 * value + digit;
    }
    if (digits >= 4) {
        const unsigned digit = unsigned(chars[3]) - u'0';
        wrong |= digit > 9u;
        value = 10 * value + digit;
    }
    return wrong ? notANumber : value;
}

inline TComponent *ComponentIndex::find(StringView name) const
{
    const char16_t *chars = name.data();
    const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(name.size());
    for (const NumberedControls &table : m_numbered) {
        const std::ptrdiff_t digits = size - table.letters;
        if (digits < 1 || digits > maxDigits || !sameLetters(chars, table))
            continue;
        // The letters end where the digits begin, so no other prefix fits.
        const unsigned number = numberOf(chars + table.letters, digits);
        if (number < table.count)
            return table.entries[number];
        return number == notANumber ? findByComparison(name) : nullptr;
    }
    return findByComparison(name);
}
