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
// Names of 1 to 12 characters, which is every name the program composes
// ("edit5", "CheckBox1013"), take a short way: a table keyed by the low four
// bits of the name's characters 5 to 12, which a letter shares with its
// capital and which for the digits of a number are its decimal digits.
// Names that differ only in their numbers thus lie near each other, as the
// solver asks for them. A lookup reads the asked name as three words of four
// characters, zeros past its end, takes the key from them, and compares the
// words with those of the names of that key: no loop over characters, no
// allocation. Such a name that the table lacks names no control: every
// control whose name has such a length is in it, unless an earlier one
// answers to the same name. Longer names take the walk itself.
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
    // The same for the `size` characters at `chars`, of which the first
    // `padded` can be read, zeros past the name's end (a ComponentName's).
    TComponent *findPadded(const char16_t *chars, std::size_t size) const;
    static constexpr std::size_t padded = 12;

    // Number of controls added.
    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(m_all.size()); }

private:
    using Word = std::uint64_t; // four characters, the first in the low bits

    // The three words of a name of at most `padded` characters, zeros past
    // its end: its characters 1 to 4, 5 to 8 and 9 to 12.
    struct Words
    {
        Word first;
        Word middle;
        Word last;
    };
    static Words wordsOf(const char16_t *chars);
    static Word wordAt(const char16_t *chars);
    // The key of a name of those words: the low four bits of each character
    // of the second and the third word, combined, the first character's
    // highest.
    static unsigned keyOf(const Words &words)
    {
        return unsigned(
            (((words.middle ^ words.last) & 0x000F000F000F000Full) * 0x1000010000100001ull) >> 48);
    }

    // A name in the table: its words with its letters small, and the bits
    // that fold the asked name's letters to small where the name has letters
    // (bit 5 of those characters, which maps an ASCII capital to its small
    // letter and nothing else to an ASCII letter; nothing elsewhere, so that
    // every other character must be equal as it is).
    struct Entry
    {
        Words words;
        Words fold;
        TComponent *component;
        std::uint32_t size;
        std::uint32_t next; // the next entry of the same key, plus one; 0 for none
    };

    // The walk over all controls.
    TComponent *findByComparison(StringView name) const;

    // For each key, its first entry plus one, or 0.
    std::vector<std::uint32_t> m_firstOfKey;
    std::vector<Entry> m_entries;       // in the order added
    const Entry *m_entryData = nullptr; // m_entries' first, as a lookup reads them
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

inline ComponentIndex::Words ComponentIndex::wordsOf(const char16_t *chars)
{
    return {wordAt(chars), wordAt(chars + 4), wordAt(chars + 8)};
}

inline TComponent *ComponentIndex::findPadded(const char16_t *chars, std::size_t size) const
{
    if (size - 1 > padded - 1) // none, or too long for the table
        return findByComparison(StringView(chars, size));
    const Words asked = wordsOf(chars);
    for (std::uint32_t taken = m_firstOfKey[keyOf(asked)]; taken != 0;) {
        const Entry &entry = m_entryData[taken - 1];
        if ((entry.size == size) & ((asked.last | entry.fold.last) == entry.words.last) &
            ((asked.middle | entry.fold.middle) == entry.words.middle) &
            ((asked.first | entry.fold.first) == entry.words.first))
            return entry.component;
        taken = entry.next;
    }
    return nullptr;
}

inline TComponent *ComponentIndex::find(StringView name) const
{
    if (name.size() > padded)
        return findByComparison(name);
    char16_t chars[padded] = {};
    std::memcpy(chars, name.data(), name.size() * sizeof(char16_t));
    return findPadded(chars, name.size());
}
