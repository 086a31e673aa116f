#include "update/MailCheck.h"

#include <exception>

#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "update/CommRun.h"
#include "update/MinuteTimer.h"
#include "update/POP.h"
#include "update/ProgressWindow.h"
#include "update/RAS.h"

namespace {
// Runs one step; an error it raises is logged and the run goes on.
template <typename Step>
void skipOnError(const char* where, Step step)
{
    try {
        step();
    } catch (const std::exception& e) {
        AddStatusLine(QString::fromLatin1(where) + QString::fromUtf8(e.what()));
    }
}
} // namespace

void CheckMailAndPage(bool bGetMail)
{
    // Only one network run at a time: a running update keeps its connection.
    CommRun run(QStringLiteral("Mail check"));
    if (!run.okOrReport()) return;

    skipOnError("CheckMailAndPage:", [] {
        StatusWindow().Load();
        if (g_bShowStatus) StatusWindow().Show();
    });
    // The schedule cannot start an update while this runs; the timer starts again at the end.
    MinuteTimerHold timer;
    g_bSocketError = false;
    CIRAS& ras = LoadRas()->CIRAS1;
    bool connected = false;
    skipOnError("CheckMailAndPage:", [&] { connected = RASDial(ras); });
    if (connected) {
        AddStatusLine(QStringLiteral("Internet: Connection established..."));
        skipOnError("CheckMailAndPage:", [&] { CheckMailbox(bGetMail); });
    } else {
        AddStatusLine(QStringLiteral("Internet: Connection was not established..."));
    }
    skipOnError("CheckMailAndPage:", [&] { RASHangup(ras); });
}

QString AddEmailNotice(QString& text)
{
    if (!g_bMailWaiting) return text;
    if (g_iQuoteService < 2) {
        text = QStringLiteral("<EMAIL> ") + (g_bFormatPage ? QStringLiteral(",") : QString()) + text;
    } else {
        // The count written the way the number-to-text conversion writes it: a leading blank.
        const QString notice = "<EMAIL " + QString::number(g_iPOPMessageCount) + ">";
        text = notice + (g_bFormatPage ? QStringLiteral(",") : QStringLiteral(" ")) + text;
    }
    return text;
}
