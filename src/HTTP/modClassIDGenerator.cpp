/*
 * Hands out instance numbers per thread; each thread's first call returns 1.
 */
#include "HTTP/modClassIDGenerator.h"

qint32 NextClassDebugID()
{
    static thread_local qint32 counter = 0;
    return ++counter;
}
