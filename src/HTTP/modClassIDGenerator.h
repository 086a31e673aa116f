#pragma once
// Instance numbers for the library's objects: one counter per thread,
// starting at 0; each call adds 1 and returns the new value.
#include <QtGlobal>

qint32 NextClassDebugID();
