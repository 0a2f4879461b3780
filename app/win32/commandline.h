#pragma once

#include "classlib/sysutils.h"

#include <optional>
#include <vector>

// The Windows program's command line: `vakkenwerk.exe [PUZZLE]`, PUZZLE an
// 81-character puzzle line or a file holding a puzzle in any form the readers
// take (board/puzzlereader.h), also a file dropped on the program. The first
// puzzle of a file is taken, read as the Linux program reads it: the line
// reader's one limit, and no more than a thousand lines without a puzzle.
namespace commandline {

struct Start
{
    // The 81 cell texts to type into the window, if a puzzle was given.
    std::optional<std::vector<String>> givens;
    // What is said before the window opens (givens that contradict each
    // other, text passed over), one sentence a line.
    std::vector<String> notes;
    // Why the program does not start (no window), or empty.
    String error;
};

// Reads the arguments after the program's name.
Start read(const std::vector<String> &arguments);

} // namespace commandline
