#pragma once

#include <QString>
#include <QStringView>

// Conversions between integers and decimal text.

// Decimal digits, a minus sign for negative values, no leading zeros.
QString IntToStr(int value);

// The value of a decimal integer text: an optional sign followed by one or more
// digits 0-9, nothing else (no blanks), within the range of int. Any other text
// raises EConvertError with the message "'<text>' is not a valid integer value".
int StrToInt(QStringView text);
