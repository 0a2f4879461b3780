#pragma once

#include <QStringList>
#include <QStringView>

// The characters of a text as a person sees them (grapheme clusters): a letter
// with its accents, or an emoji, is one character, never part of one.
QStringList characters(QStringView text);

// `text` as a message may quote it: each code point that cannot be shown as it
// is (a control character, which a terminal would act on, such as ESC, BEL or
// NUL; a line break; a format character) written as its code, "\u001b".
QString shownInMessage(QStringView text);

// Whether a code point is default-ignorable (Unicode's property
// Default_Ignorable_Code_Point): one a font shows as nothing, such as the
// joiners, the variation selectors, the Hangul fillers and the tags.
bool isDefaultIgnorable(char32_t c);

// Whether a code point shows nothing on its own: default-ignorable, white
// space (line breaks among it), or a character whose glyph is empty by design
// (the blank braille pattern, the hieroglyph blanks).
bool showsNothing(char32_t c);

// The start of `arriving` that may stand in a one-line edit's text, at most
// `room` characters: whole characters, each cut at its first code point that
// is a control character, half of a character outside the basic plane, shows
// nothing, or is a combining mark with nothing of the arriving text to
// combine with; a character with nothing visible but format characters is
// left out, and so is everything after the first cut.
QString admissible(QStringView arriving, qsizetype room);
