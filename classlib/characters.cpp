#include "classlib/characters.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Grapheme_Cluster_Break (UAX #29).
enum class Break : std::uint8_t
{
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    Regional_Indicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    LV,
    LVT,
};

// The table's flags (see tools/unicode_cell_table.py).
constexpr std::uint16_t I = 1 << 0;  // Default_Ignorable_Code_Point
constexpr std::uint16_t W = 1 << 1;  // White_Space
constexpr std::uint16_t C = 1 << 2;  // a control character (Cc)
constexpr std::uint16_t S = 1 << 3;  // half of a character outside the basic plane (Cs)
constexpr std::uint16_t F = 1 << 4;  // a format character (Cf)
constexpr std::uint16_t M = 1 << 5;  // a combining mark (Mn, Mc, Me)
constexpr std::uint16_t B = 1 << 6;  // a glyph empty by design
constexpr std::uint16_t P = 1 << 7;  // Extended_Pictographic
constexpr std::uint16_t E = 1 << 8;  // Emoji_Modifier_Base
constexpr std::uint16_t K = 1 << 9;  // Emoji_Modifier, a skin tone
constexpr std::uint16_t U = 1 << 10; // unassigned or private use

struct Range
{
    char32_t first;
    char32_t last;
    Break breaks;
    std::uint16_t flags;
};

// Every code point, in order, without gaps.
constexpr Range unicode[] = {
#include "unicodecell.inc"
};

static_assert(unicode[0].first == 0 && std::end(unicode)[-1].last == 0x10FFFF);

// Which range each ASCII code point is in, looked up without a search: most
// text the program reads is ASCII.
struct AsciiRanges
{
    std::uint8_t index[0x80];
};

constexpr AsciiRanges asciiRanges()
{
    AsciiRanges ranges{};
    std::size_t r = 0;
    for (char32_t c = 0; c < 0x80; ++c) {
        while (unicode[r].last < c)
            ++r;
        ranges.index[c] = std::uint8_t(r);
    }
    return ranges;
}

constexpr AsciiRanges ascii = asciiRanges();

const Range &of(char32_t c)
{
    if (c < 0x80)
        return unicode[ascii.index[c]];
    if (c > 0x10FFFF)
        c = 0xFFFF; // a noncharacter, as good as unassigned
    const auto after = std::upper_bound(std::begin(unicode), std::end(unicode), c,
                                        [](char32_t c, const Range &r) { return c < r.first; });
    return after[-1];
}

// Where the extended grapheme clusters of a text begin and end, read forwards
// one code point at a time: the rules of UAX #29 (Unicode 15.0) as a state of
// what the cluster so far ends with.
class Segmenter
{
public:
    // Whether a cluster boundary lies before a code point of `next`'s kind;
    // takes it into the cluster either way.
    bool boundaryBefore(const Range &next)
    {
        const bool boundary = m_started && !joins(next);
        m_started = true;
        const Break b = next.breaks;
        m_regionalIndicators = b == Break::Regional_Indicator ? m_regionalIndicators + 1 : 0;
        m_joinerAfterPictograph = b == Break::ZWJ && m_pictographicRun;
        m_pictographicRun = (next.flags & P) || (m_pictographicRun && b == Break::Extend);
        m_previous = b;
        return boundary;
    }

private:
    bool joins(const Range &next) const
    {
        const Break a = m_previous;
        const Break b = next.breaks;
        if (a == Break::CR)
            return b == Break::LF; // GB3, GB4
        if (a == Break::LF || a == Break::Control)
            return false; // GB4
        if (b == Break::CR || b == Break::LF || b == Break::Control)
            return false; // GB5
        switch (a) {
        case Break::L: // GB6
            if (b == Break::L || b == Break::V || b == Break::LV || b == Break::LVT)
                return true;
            break;
        case Break::LV: // GB7
        case Break::V:
            if (b == Break::V || b == Break::T)
                return true;
            break;
        case Break::LVT: // GB8
        case Break::T:
            if (b == Break::T)
                return true;
            break;
        default:
            break;
        }
        if (b == Break::Extend || b == Break::ZWJ || b == Break::SpacingMark || a == Break::Prepend)
            return true; // GB9, GB9a, GB9b
        if (m_joinerAfterPictograph && (next.flags & P))
            return true; // GB11
        if (a == Break::Regional_Indicator && b == Break::Regional_Indicator)
            return m_regionalIndicators % 2 == 1; // GB12, GB13
        return false;                             // GB999
    }

    bool m_started = false;
    Break m_previous = Break::Other;
    int m_regionalIndicators = 0;         // how many the text ends with
    bool m_pictographicRun = false;       // it ends with a pictograph and Extend code points
    bool m_joinerAfterPictograph = false; // it ends with such a run and a joiner
};

// The Hangul of one character, as the jamo come: a syllable is one leading
// consonant, one vowel and at most one trailing consonant, each a jamo of its
// own or a precomposed syllable standing for the first two or all three (as
// KS X 1026-1 writes every syllable, old ones with their compound jamo); a
// lone jamo is one glyph too. Anything more draws as jamo side by side.
class Syllable
{
public:
    // Whether a code point of `kind` keeps the character's Hangul one syllable.
    bool takes(Break kind)
    {
        const bool hangul = kind == Break::L || kind == Break::V || kind == Break::T ||
                            kind == Break::LV || kind == Break::LVT;
        if (!hangul)
            return true;
        const Stage before = m_stage;
        m_stage = Stage::Complete;
        switch (before) {
        case Stage::None:
            if (kind == Break::L)
                m_stage = Stage::Lead;
            else if (kind == Break::LV)
                m_stage = Stage::LeadVowel;
            return true;
        case Stage::Lead:
            m_stage = Stage::LeadVowel;
            return kind == Break::V;
        case Stage::LeadVowel:
            return kind == Break::T;
        case Stage::Complete:
            return false;
        }
        return false;
    }

private:
    enum class Stage
    {
        None,
        Lead,
        LeadVowel,
        Complete
    };
    Stage m_stage = Stage::None;
};

// Unicode's stream-safe limit (UAX #15): no character needs more combining
// marks than this.
constexpr int streamSafeMarks = 30;

} // namespace

CodePoint codePointAt(StringView text, std::size_t at)
{
    const char16_t unit = text[at];
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] <= 0xDFFF)
        return {0x10000 + (char32_t(unit - 0xD800) << 10) + (text[at + 1] - 0xDC00), 2};
    return {unit, 1};
}

// A character's boundaries do not depend on what comes before its start: what
// the rules look back for (a pictograph before a joiner, an odd number of
// regional indicators) never spans a boundary.
std::size_t characterEnd(StringView text, std::size_t start)
{
    Segmenter segmenter;
    std::size_t at = start;
    while (at < text.size()) {
        const CodePoint c = codePointAt(text, at);
        if (segmenter.boundaryBefore(of(c.value)))
            break;
        at += c.length;
    }
    return at;
}

std::vector<StringView> characters(StringView text)
{
    std::vector<StringView> result;
    for (std::size_t start = 0, end; start < text.size(); start = end) {
        end = characterEnd(text, start);
        result.push_back(text.substr(start, end - start));
    }
    return result;
}

std::size_t characterCount(StringView text)
{
    std::size_t count = 0;
    for (std::size_t start = 0; start < text.size(); start = characterEnd(text, start))
        ++count;
    return count;
}

bool betweenCharacters(StringView text, std::size_t position)
{
    std::size_t start = 0;
    while (start < position && start < text.size())
        start = characterEnd(text, start);
    return start == position || position >= text.size();
}

bool isPrintable(char32_t c)
{
    return !(of(c).flags & (C | F | S | U));
}

bool isWhiteSpace(char32_t c)
{
    return of(c).flags & W;
}

bool isDefaultIgnorable(char32_t c)
{
    return of(c).flags & I;
}

bool showsNothing(char32_t c)
{
    return of(c).flags & (I | W | B);
}

StringView trimmed(StringView text)
{
    // White space is all in the basic plane: unit by unit.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isWhiteSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

String admissible(StringView arriving, std::size_t room)
{
    String kept;
    // Character by character, no further than there is room for.
    for (std::size_t start = 0; start < arriving.size() && room > 0; --room) {
        const StringView character = arriving.substr(start, characterEnd(arriving, start) - start);
        start += character.size();
        std::size_t end = 0;  // the end of what is kept of the character
        bool visible = false; // something in it besides format characters
        std::uint16_t previous = 0;
        int marks = 0;
        int prepended = 0;
        Syllable syllable;
        while (end < character.size()) {
            const CodePoint c = codePointAt(character, end);
            const Range &kind = of(c.value);
            const bool cut = (kind.flags & (C | S | I | W | B)) ||
                             ((kind.flags & M) && (end == 0 || ++marks > streamSafeMarks)) ||
                             ((kind.flags & K) && end > 0 && !(previous & E)) ||
                             (kind.breaks == Break::Prepend && ++prepended > 1) ||
                             !syllable.takes(kind.breaks);
            if (cut)
                break;
            visible = visible || !(kind.flags & F);
            previous = kind.flags;
            end += c.length;
        }
        if (visible)
            kept += character.substr(0, end);
        if (!visible || end < character.size())
            break;
    }
    return kept;
}

String shownInMessage(StringView text)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    String shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint c = codePointAt(text, at);
        if (isPrintable(c.value)) {
            shown.append(text.substr(at, c.length));
        } else {
            // "\u" and at least four hexadecimal digits.
            shown += u"\\u";
            int digits = 4;
            while (digits < 6 && c.value >> (4 * digits) != 0)
                ++digits;
            for (int d = digits - 1; d >= 0; --d)
                shown += hex[c.value >> (4 * d) & 0xF];
        }
        at += c.length;
    }
    return shown;
}
