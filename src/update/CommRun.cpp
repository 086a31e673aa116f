/*
 * A process-wide flag and name record which run holds the line. Only the CommRun that set the flag
 * clears it, so a refused one, when destroyed, leaves the holder's claim untouched.
 */
#include "update/CommRun.h"

#include "common/StatusLine.h"

namespace {
QString g_running;
bool g_active = false;
} // namespace

CommRun::CommRun(const QString& what) : m_what(what)
{
    if (g_active) return;
    g_active = true;
    g_running = what;
    m_acquired = true;
}

CommRun::~CommRun()
{
    if (!m_acquired) return;
    g_active = false;
    g_running.clear();
}

bool CommRun::okOrReport() const
{
    if (m_acquired) return true;
    AddStatusLine(CommRunRefusedText(m_what));
    return false;
}

bool CommRunActive()
{
    return g_active;
}

QString CommRunName()
{
    return g_running;
}

QString CommRunRefusedText(const QString& what)
{
    return what + " refused: " + g_running + " is in progress.";
}
