/*
 * Counts living holds: the first begins the accessibility hold, the last to go ends it.
 */
#include "platform/qt/runhold.h"

#include "platform/qt/accessibleeventhold.h"

namespace {
int livingHolds = 0;
}

RunHold::RunHold(AccessibleEventHold::Announcing announcing) : m_announcing(announcing)
{
    if (livingHolds++ == 0)
        AccessibleEventHold::begin();
}

RunHold::~RunHold()
{
    // m_input outlives this body, so input stays dropped during end().
    if (--livingHolds == 0)
        AccessibleEventHold::end(m_announcing); // the outermost decides
}

bool RunHold::holding()
{
    return livingHolds > 0;
}
