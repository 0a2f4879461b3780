#pragma once

// Boards shared by the tests.

#include <QString>

// The worked example: a puzzle that the singles solve within three passes.
namespace workedexample {

inline const QString puzzle = QStringLiteral("..3...78."
                                             ".....9..."
                                             "...123..."
                                             "234.....1"
                                             "........."
                                             "8.....567"
                                             "...678..."
                                             "...9....."
                                             ".12...6..");

// The cells after the first pass.
inline const QString afterPass1 = QStringLiteral("1.3...78."
                                                 "...7.9..."
                                                 "...123..."
                                                 "234567891"
                                                 "....9...."
                                                 "891..4567"
                                                 "...678..."
                                                 "...9.2..."
                                                 ".12..56.8");

inline const QString solution = QStringLiteral("123456789"
                                               "456789123"
                                               "789123456"
                                               "234567891"
                                               "567891234"
                                               "891234567"
                                               "345678912"
                                               "678912345"
                                               "912345678");

} // namespace workedexample
