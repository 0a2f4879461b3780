/*
 * Scans the cells in number order, up to the first that fails.
 */
#include "tools/batchrun.h"

#include <QLineEdit>

namespace batch {

bool filledCompletely(const Thoofdblad &window)
{
    for (int n = 1; n <= 81; ++n) {
        const QString text = board::cell(window, n)->text();
        // The size test keeps text[0] off an empty string.
        if (text.size() != 1 || text[0] < u'1' || text[0] > u'9')
            return false;
    }
    return true;
}

} // namespace batch
