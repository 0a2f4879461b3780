#pragma once

#include "classlib/sysutils.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A control's name composed of a prefix and the decimal text of a number, as
// IntToStr writes it (u"checkbox" and 1013 give "checkbox1013"). It is built on
// the stack: composing the name of one of the window's controls (numbers 1 to
// 9999) allocates nothing, which matters because the solver composes hundreds
// of thousands of them in one run.
//
// Its first `padded` characters can always be read, zeros past the name's end:
// the window's index reads a short name as three whole words of four
// characters. The name is written so that each of those words comes from one
// store where the prefix has four or eight letters (as the window's do), which
// the processor then hands on to the index's reads at once.
class ComponentName
{
public:
    // A prefix written in the program (u"edit"): its length is known as it
    // compiles, so that composing the name copies it without measuring it.
    template <std::size_t N>
    ComponentName(const char16_t (&prefix)[N], int number) : ComponentName(prefix, N - 1, number)
    {
        static_assert(N - 1 <= maxPrefix, "a prefix longer than any the window uses");
    }
    ComponentName(StringView prefix, int number)
        : ComponentName(prefix.data(), prefix.size(), number)
    {
    }

    static constexpr std::size_t padded = 12;

    const char16_t *data() const { return m_chars; }
    std::size_t size() const { return static_cast<std::size_t>(m_size); }
    StringView view() const { return StringView(m_chars, static_cast<size_t>(m_size)); }
    operator StringView() const { return view(); }
    String toString() const { return String(view()); }

private:
    ComponentName(const char16_t *prefix, std::size_t length, int number)
    {
        assert(length <= size_t(maxPrefix));
        // The padding first, then the prefix, then the digits as one word
        // (zeros after the last digit). The numbers of the window's controls
        // (1 to 9999) take a straight way.
        std::memset(m_chars, 0, padded * sizeof(char16_t));
        std::memcpy(m_chars, prefix, length * sizeof(char16_t));
        char16_t *digits = m_chars + length;
        if (static_cast<unsigned>(number) - 1 < 9999u) {
            const unsigned n = static_cast<unsigned>(number);
            std::uint64_t word; // the digits, the first in the low bits
            if (n >= 1000) {
                word = pairAt(n / 100) | std::uint64_t(pairAt(n % 100)) << 32;
                m_size = static_cast<int>(length) + 4;
            } else if (n >= 100) {
                word = (u'0' + n / 100) | std::uint64_t(pairAt(n % 100)) << 16;
                m_size = static_cast<int>(length) + 3;
            } else if (n >= 10) {
                word = pairAt(n);
                m_size = static_cast<int>(length) + 2;
            } else {
                word = u'0' + n;
                m_size = static_cast<int>(length) + 1;
            }
            std::memcpy(digits, &word, sizeof word);
        } else {
            const String text = IntToStr(number);
            std::memcpy(digits, text.data(), text.size() * sizeof(char16_t));
            m_size = static_cast<int>(length + text.size());
        }
    }

    // The two characters of `pair` (0 to 99) as one number, the first in the
    // low bits.
    static std::uint32_t pairAt(unsigned pair)
    {
        std::uint32_t both;
        std::memcpy(&both, digitPairs + 2 * pair, sizeof both);
        return both;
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
    static constexpr int maxPrefix = 16;            // the longest used here is 8
    static constexpr int capacity = maxPrefix + 11; // a sign and ten digits
    static_assert(capacity >= int(padded) && maxPrefix + 4 <= capacity);
    char16_t m_chars[capacity];
    int m_size; // the name is m_chars[0] up to m_chars[m_size]
};
