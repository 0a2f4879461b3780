#pragma once

// Under valgrind's callgrind, the instructions up to the window exposed are
// written out at that moment (bench/per_board.sh reads them); elsewhere this
// does nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VAKKENWERK_COUNT_UP_TO_HERE() CALLGRIND_DUMP_STATS_AT("exposed")
#else
#define VAKKENWERK_COUNT_UP_TO_HERE()
#endif
