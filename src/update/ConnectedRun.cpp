/*
 * Wraps one user-started network command. A CommRun guard refuses it while another run holds the
 * line. Each stage then runs through Step, so a thrown error becomes a status line and the stages
 * after it still run, ending with RASHangup and the progress window unloaded.
 */
#include "update/ConnectedRun.h"

#include <exception>

#include "common/StatusLine.h"
#include "model/Global.h"
#include "update/CommRun.h"
#include "update/MinuteTimer.h"
#include "update/ProgressWindow.h"
#include "update/RAS.h"
#include "update/ServerFileUpdate.h"
#include "update/VersionCheck.h"

namespace {
// One step of the command: an error it raises is reported and the next step runs.
template <typename F>
void Step(const QString& errorPrefix, F&& f)
{
    // Only std::exception is caught here; anything else thrown passes on to the caller.
    try {
        f();
    } catch (const std::exception& e) {
        AddStatusLine(errorPrefix + QString::fromUtf8(e.what()));
    }
}
} // namespace

bool RunConnected(const QString& what, const QString& errorPrefix, const std::function<void()>& step)
{
    CommRun run(what);
    if (!run.okOrReport()) return false;

    Step(errorPrefix, [] {
        StatusWindow().Load();
        if (g_bShowStatus) StatusWindow().Show();
    });
    bool ran = false;
    {
        // The timer hold lives in this block, so it ends after the hang-up and unload but before
        // the CommRun guard is released at function exit.
        MinuteTimerHold timer;
        g_bSocketError = false;
        CIRAS& ras = LoadRas()->CIRAS1;
        bool connected = false;
        Step(errorPrefix, [&] { connected = RASDial(ras); });
        if (connected) {
            AddStatusLine(QStringLiteral("Internet: Connection established..."));
            Step(errorPrefix, step);
            ran = true;
        } else {
            AddStatusLine(QStringLiteral("Internet: Connection was not established..."));
        }
        // The hang-up runs whether the dial failed, the step ran or the step threw.
        Step(errorPrefix, [&] { RASHangup(ras); });
        Step(errorPrefix, [] { StatusWindow().Unload(); });
    }
    return ran;
}

void CheckForUpdates()
{
    RunConnected(QStringLiteral("Check for Updates"), QStringLiteral("CheckForUpdates:"), [] { CheckVersionNow(); });
}

void UpdateServerFilesNow()
{
    RunConnected(QStringLiteral("Update Server Files"), QStringLiteral("UpdateServerFiles:"), [] { UpdateServerFiles(true); });
}
