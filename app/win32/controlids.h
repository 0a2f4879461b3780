#pragma once

#include "classlib/sysutils.h"

// The identifiers of the window's controls (GetDlgCtrlID), by which a program
// that drives the window by messages finds them: cell n (Edit1 .. Edit81)
// 1000 + n, check box k (done flags 1 .. 81, candidates 101 .. 2727)
// 10000 + k, startknop 101, stopknop 102, opnieuwknop 103, emailadres 104.
// 0 for any other name.
int controlId(StringView name);
