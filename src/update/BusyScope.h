#pragma once
// The hourglass pointer while the update code fetches a page. The update code
// has no windows: the shell installs what shows and takes back the pointer
// (common/ui/BusyPointer.h does it for a window scope); without it a scope
// does nothing. Scopes nest.
#include <functional>

// Shows the busy pointer for the life of the object.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// The shell installs what turns the busy pointer on (true) and back off
// (false); an empty function removes it.
void SetBusyPointerHandler(std::function<void(bool busy)> handler);
