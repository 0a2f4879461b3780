#pragma once

// The class library's strings, conversions and errors, in plain C++: what the
// program's own code works with on every platform. Text is UTF-16, as the
// class library's strings are (and Windows' wide strings, and Qt's QString),
// so that a platform hands it over without re-encoding.

#include <exception>
#include <string>
#include <string_view>

using Char = char16_t;
using String = std::u16string;
using StringView = std::u16string_view;

// Decimal digits, a minus sign for negative values, no leading zeros.
String IntToStr(int value);

// The value of a decimal integer text: an optional sign followed by one or more
// digits 0-9, nothing else (no blanks), within the range of int. Any other text
// raises EConvertError with the message "'<text>' is not a valid integer value".
int StrToInt(StringView text);

// UTF-8 and UTF-16, each way (an unpaired surrogate becomes U+FFFD).
std::string Utf8(StringView text);
String FromUtf8(std::string_view text);

// Base of the errors that the program raises. Carries a message meant for the
// user; the application's standard report shows it (see TApplication).
class Exception : public std::exception
{
public:
    explicit Exception(String message);
    const String &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    String m_message;
    std::string m_utf8;
};

// Raised by StrToInt on a text that is not a decimal integer.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// The text of the standard report of `error`: its message with a full stop
// added (a message that ends in one keeps it).
String ErrorReportText(const std::exception &error);
