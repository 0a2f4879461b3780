#pragma once

#include "platform/qt/accessibleeventhold.h"
#include "platform/qt/inputlock.h"

// What a handler takes while it holds the application's one thread (a solve
// run, the reset): for as long as it lives, clicks and keys are dropped
// (InputLock), and the accessibility updates of the controls are held back,
// to be sent on once it is gone, before whatever the application announces
// then (AccessibleEventHold). Controls ask it whether a run holds them: a
// button pressed or an edit written into meanwhile does nothing.
//
// The one thread is the whole application's, so a run holds every window.
class RunHold
{
public:
    // `announcing`: whether what the handler says once it is over waits for
    // the held updates (a run: the states current when its result is heard)
    // or goes first (the reset: what it changes is one plain rule, and a
    // screen reader keeps up with its corrections only at a slower pace).
    explicit RunHold(
        AccessibleEventHold::Announcing announcing = AccessibleEventHold::Announcing::AfterUpdates);
    ~RunHold();

    RunHold(const RunHold &) = delete;
    RunHold &operator=(const RunHold &) = delete;

    // Whether a RunHold lives now.
    static bool holding();

private:
    InputLock m_input;
    AccessibleEventHold::Announcing m_announcing;
};
