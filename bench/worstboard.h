#pragma once

// The board whose run costs most of those seen in qqwing's puzzles (an
// "expert" one): after the singles place three digits 55 cells stay open, so
// every pass walks all of them.
inline constexpr char worstBoard[] =
    "1.7..........65.....8...46...61..39.84........9..........3...89..9.8..7.5...7...3";
