#pragma once
// The number of the library's objects alive, for DllCanUnloadNow.
void ObjectCreated();
void ObjectDestroyed();
long LiveObjects();
