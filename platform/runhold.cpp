/*
 * Counts the living RunHolds: the first begins the hold on accessible events and the last one gone
 * ends it.
 */
#include "platform/runhold.h"

#include "platform/accessibleeventhold.h"

namespace {
int livingHolds = 0;
}

RunHold::RunHold()
{
    if (livingHolds++ == 0)
        AccessibleEventHold::begin();
}

RunHold::~RunHold()
{
    if (--livingHolds == 0)
        AccessibleEventHold::end();
}

bool RunHold::holding()
{
    return livingHolds > 0;
}
