/*
 * Restores the start-up state before and after each test, so none inherits another's changes.
 */
#include "support/StartupState.h"

#include "update/StartupState.h"

namespace testenv {

void StartupState::SetUp()
{
    RestoreStartupState();
}

void StartupState::TearDown()
{
    RestoreStartupState();
}

} // namespace testenv
