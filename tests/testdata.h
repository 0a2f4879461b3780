#pragma once

// Boards shared by the tests.

#include <QString>

// The worked example (tests/data/worked-example.txt): a puzzle that the
// singles solve within three passes.
namespace workedexample {

inline const QString puzzle = QStringLiteral(VAKKENWERK_EXAMPLE_PUZZLE);

// The cells after the first pass.
inline const QString afterPass1 = QStringLiteral(VAKKENWERK_EXAMPLE_AFTER_PASS_1);

inline const QString solution = QStringLiteral(VAKKENWERK_EXAMPLE_SOLUTION);

} // namespace workedexample
