#pragma once

// What a cell keeps of arriving text, until the class library has the cell's
// rule with Unicode's characters: whole code points only, never half of a
// surrogate pair, cut at the first control character, white space or unpaired
// surrogate.

#include "classlib/sysutils.h"

#include <cstddef>

namespace win32 {

// The characters of `text`, counted as code points.
std::ptrdiff_t characterCount(StringView text);

// The start of `arriving` that may stand in the text, at most `room`
// characters.
String admissible(StringView arriving, std::ptrdiff_t room);

} // namespace win32
