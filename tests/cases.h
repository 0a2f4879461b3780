#pragma once

// Case tables that the window's tests run on every platform: the Qt window's
// (tst_window, tst_solverun), the headless platform's (tst_headlesswindow) and
// the Windows program's under wine (tests/wine/drive.cpp).
// Plain C++ in the class library's strings, so that a test of any platform
// reads them as they stand. The boards are the tests' data files
// (tests/data/worked-example.txt, tests/data/qqwing.csv), read by each test.

#include "classlib/sysutils.h"

namespace cases {

// A key typed into a cell (the character it types; Backspace types 8) that
// held `start`, and what the cell holds then: the key filter lets 1 to 9 and
// Backspace through, and a full cell takes no second digit.
struct Key
{
    const char *name;
    const char16_t *start;
    char16_t key;
    const char16_t *result;
};

inline constexpr Key keyFilter[] = {
    {"7 into empty", u"", u'7', u"7"},
    {"1 into empty", u"", u'1', u"1"},
    {"9 into empty", u"", u'9', u"9"},
    {"0 swallowed", u"", u'0', u""},
    {"letter swallowed", u"", u'a', u""},
    {"space swallowed", u"", u' ', u""},
    {"point swallowed", u"", u'.', u""},
    {"minus swallowed", u"", u'-', u""},
    {"non-latin digit swallowed", u"", u'\u0663', u""},
    {"second digit into full cell", u"7", u'3', u"7"},
    {"backspace empties", u"7", u'\b', u""},
    {"letter leaves digit", u"4", u'x', u"4"},
    {"ctrl+u swallowed", u"4", u'\x15', u"4"},
};

// A cell text that is no integer (pasted: no key types it), in the cell at
// row 5, column 9 of the worked example, and the report of the run that meets
// it; the run stops there, the inputs come back and the cell keeps its text.
struct Conversion
{
    const char *name;
    const char16_t *text;
    const char16_t *report;
};

inline constexpr Conversion conversionErrors[] = {
    {"letter", u"x", u"'x' is not a valid integer value."},
    {"emoji", u"\U0001F600", u"'\U0001F600' is not a valid integer value."},
    {"minus", u"-", u"'-' is not a valid integer value."},
    {"plus", u"+", u"'+' is not a valid integer value."},
    {"letter with its accent", u"e\u0301", u"'e\u0301' is not a valid integer value."},
};

// The cell of the conversion errors: row 5, column 9, in the last box, which
// the run's checks meet after most cells.
inline constexpr int conversionRow = 5;
inline constexpr int conversionColumn = 9;

} // namespace cases
