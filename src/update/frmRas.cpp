#include "update/frmRas.h"

#include <memory>

#include "update/RAS.h"

namespace {
std::unique_ptr<frmRas>& loaded()
{
    static std::unique_ptr<frmRas> form;
    return form;
}
} // namespace

frmRas::frmRas()
{
    connect(&CIRAS1, &CIRAS::StateChange, this, &frmRas::CIRAS1_StateChange);
}

frmRas::~frmRas() = default;

void frmRas::CIRAS1_StateChange(int state, int error)
{
    OnRasDialState(state, error);
}

frmRas* LoadRas()
{
    if (!loaded()) loaded() = std::make_unique<frmRas>();
    return loaded().get();
}

bool RasLoaded()
{
    return loaded() != nullptr;
}

void UnloadRas()
{
    // A state event handler may still be waiting on the window's stack.
    if (frmRas* form = loaded().release()) form->deleteLater();
}
