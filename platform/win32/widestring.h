#pragma once

// The class library's strings as Windows' wide strings: both are UTF-16, and
// on Windows wchar_t is a 16-bit code unit, so a String is handed over as it
// is.

#include "classlib/sysutils.h"

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(Char), "Windows' wide characters are UTF-16 code units");

namespace win32 {

inline const wchar_t *wide(const String &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

inline String fromWide(const wchar_t *text, std::size_t length)
{
    return String(reinterpret_cast<const Char *>(text), length);
}

inline String fromWide(const wchar_t *text)
{
    return fromWide(text, std::wcslen(text));
}

// The text of a window (WM_GETTEXT).
String windowText(HWND window);

} // namespace win32
