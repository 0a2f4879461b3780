#pragma once

#include "classlib/sysutils.h"

#include <cstddef>
#include <vector>

// The characters a person sees and what a cell may hold are read from the
// version of Unicode the program ships (the Unicode Character Database 15.0,
// as tests/data/unicode-cell.txt has it, compiled in), never from a toolkit's
// or a system's own tables, which are older (Qt 6.4 knows 14.0) or differ from
// one platform to the next. Positions and lengths are in UTF-16 code units.

// A code point of a text and how many code units it takes; half of a
// character outside the basic plane (an unpaired surrogate) stands for itself.
struct CodePoint
{
    char32_t value;
    std::size_t length;
};

// The code point of `text` that begins at `at` (< text.size()).
CodePoint codePointAt(StringView text, std::size_t at);

// The end of the character of `text` that begins at `start` (extended grapheme
// clusters, UAX #29): a letter with its accents, or an emoji, is one
// character, never part of one.
std::size_t characterEnd(StringView text, std::size_t start);

// The characters of a text as a person sees them, each a view into `text`
// (valid as long as what `text` views is).
std::vector<StringView> characters(StringView text);

// How many characters `text` has as a person sees them.
std::size_t characterCount(StringView text);

// Whether `position` lies between two characters of `text` as a person sees
// them (or at either end, or past it).
bool betweenCharacters(StringView text, std::size_t position);

// `text` as a message may quote it: each code point that cannot be shown as it
// is (see isPrintable: a control character, which a terminal would act on,
// such as ESC, BEL or NUL; a line break; a format character) written as its
// code, "\u001b".
String shownInMessage(StringView text);

// Whether a code point can be shown as it is: none of a control character
// (Cc), a format character (Cf), half of a character outside the basic plane
// (Cs), private use (Co) or unassigned (Cn).
bool isPrintable(char32_t c);

// Whether a code point is white space (Unicode's property White_Space: the
// blanks, tabs and line breaks).
bool isWhiteSpace(char32_t c);

// Whether a code point is default-ignorable (Unicode's property
// Default_Ignorable_Code_Point): one a font shows as nothing, such as the
// joiners, the variation selectors, the Hangul fillers and the tags.
bool isDefaultIgnorable(char32_t c);

// Whether a code point shows nothing on its own: default-ignorable, white
// space (line breaks among it), or a character whose glyph is empty by design
// (the blank braille pattern, the hieroglyph blanks, the null notehead).
bool showsNothing(char32_t c);

// `text` without the white space (isWhiteSpace) at its start and its end.
StringView trimmed(StringView text);

// The start of `arriving` that may stand in a one-line edit's text, at most
// `room` characters: whole characters, each cut at its first code point that
// is a control character, half of a character outside the basic plane, shows
// nothing, or would draw apart from what comes before it: a combining mark
// with nothing of the arriving text to combine with, or more than 30 of them
// (Unicode's stream-safe limit), a skin tone after anything but an emoji that
// takes one, a second prepended mark (U+0600 and its kind), a jamo that makes
// no syllable with the ones before it (a syllable is one leading consonant, one
// vowel and at most one trailing consonant). A character with nothing visible
// but format characters is left out, and so is everything after the first cut.
String admissible(StringView arriving, std::size_t room);
