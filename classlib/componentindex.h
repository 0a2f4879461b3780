#pragma once

#include "classlib/controls.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The controls that a window owns, found by name without regard to case.
//
// Every name added is ASCII (add() refuses any other: the window names its
// controls itself). find() answers exactly as a walk over the controls in the
// order they were added would, comparing each name with the asked one without
// regard to case (as the class library's SameText does: ASCII letters only)
// and taking the first that is equal; an empty name finds nothing, and so does
// a name with any character outside ASCII.
//
// Names of 4 to 12 characters, which is every name the program composes
// ("edit5", "CheckBox1013"), take a short way: a hash table over the names'
// characters as three words of four characters each. A lookup reads the asked
// name as those three words, hashes the last, and compares the words with the
// entry found: no loop over characters, no allocation. Such a name that the
// table lacks names no control: every control whose name has such a length is
// in it, unless an earlier one answers to the same name. Names of other
// lengths take the walk itself.
//
// The controls live exactly as long as the window that owns them and the index.
class ComponentIndex
{
public:
    ComponentIndex();
    ComponentIndex(const ComponentIndex &) = delete;
    ComponentIndex &operator=(const ComponentIndex &) = delete;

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
    using Word = std::uint64_t; // four characters, the first in the low bits

    // The names the table holds are this long.
    static constexpr std::size_t minHashed = 4;
    static constexpr std::size_t maxHashed = 12;
    // Bit 5 of each character: set, it maps an ASCII capital to its small
    // letter and nothing else to an ASCII letter.
    static constexpr Word smallBits = 0x0020002000200020ull;

    // The three words of a name of minHashed to maxHashed characters: the
    // first four characters, the four in its middle (from (size - 4) / 2) and
    // the last four. Together they cover every character, some twice.
    struct Words
    {
        Word first;
        Word middle;
        Word last;
    };
    static Words wordsOf(const char16_t *chars, std::size_t size);
    static Word wordAt(const char16_t *chars);

    // A bucket of the table: a control's name as its words with its letters
    // small, and the bits that fold the asked name's letters to small where
    // the name has letters (smallBits in those characters, nothing elsewhere,
    // so that every other character must be equal as it is). A free bucket
    // has no component and a size of 0, which no asked name has.
    struct Entry
    {
        Words words;
        Words fold;
        std::size_t size;
        TComponent *component;
    };

    // The first bucket to look in for a name whose last word is `last`, its
    // letters made small.
    std::size_t bucketOf(Word last) const
    {
        return std::size_t((last * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void insert(const Entry &entry);
    // The walk over all controls.
    TComponent *findByComparison(StringView name) const;

    // The table. A lookup goes on from its first bucket to the next until it
    // finds its name or a free bucket; never more than a quarter of the
    // buckets are taken.
    std::vector<Entry> m_buckets;
    const Entry *m_table;     // m_buckets' first
    std::size_t m_lastBucket; // the number of buckets less one
    unsigned m_shift;         // 64 less the power of two that is the number of buckets
    std::size_t m_taken = 0;
    // In the order added. A control's name never changes (TComponent has no
    // way to change it), so the walk reads it from the control.
    std::vector<TComponent *> m_all;
};

inline ComponentIndex::Word ComponentIndex::wordAt(const char16_t *chars)
{
    Word word;
    std::memcpy(&word, chars, sizeof word);
    return word;
}

inline ComponentIndex::Words ComponentIndex::wordsOf(const char16_t *chars, std::size_t size)
{
    return {wordAt(chars), wordAt(chars + (size - 4) / 2), wordAt(chars + size - 4)};
}

inline TComponent *ComponentIndex::find(StringView name) const
{
    const std::size_t size = name.size();
    if (size - minHashed > maxHashed - minHashed)
        return findByComparison(name);
    const Words asked = wordsOf(name.data(), size);
    for (std::size_t bucket = bucketOf(asked.last | smallBits);;
         bucket = (bucket + 1) & m_lastBucket) {
        const Entry &entry = m_table[bucket];
        if ((entry.size == size) & ((asked.last | entry.fold.last) == entry.words.last) &
            ((asked.middle | entry.fold.middle) == entry.words.middle) &
            ((asked.first | entry.fold.first) == entry.words.first))
            return entry.component;
        if (entry.size == 0)
            return nullptr;
    }
}
