#pragma once

#include "classlib/sysutils.h"

#include <cstddef>

namespace headless {

// The start of `arriving` that an edit of the headless platform keeps, at most
// `room` characters (no limit where `room` is 0 or less). A character here is
// one code point (a pair of surrogates whole); the text is cut at the first
// code point that is a control character, a line break or a blank, a
// default-ignorable joiner or mark, or half of a pair.
//
// This is the plain part of the cell's rule, which the edits of the other
// platforms keep in full (whole characters as a person sees them, by the
// program's own Unicode table). It gives the same for what the program writes
// and types itself: digits, letters and pasted words.
String keptOf(StringView arriving, std::ptrdiff_t room);

} // namespace headless
