#include "update/MailCheck.h"

#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "update/ConnectedRun.h"
#include "update/POP.h"

void CheckMailAndPage(bool bGetMail)
{
    // Only one network run at a time: a running update keeps its connection.
    RunConnected(QStringLiteral("Mail check"), QStringLiteral("CheckMailAndPage:"), [bGetMail] { CheckMailbox(bGetMail); });
    // The user who pressed Cancel learns where the check ended (the flag itself
    // is left for the progress window to clear when it opens next).
    if (g_bCancelRequested) AddStatusLine(QStringLiteral("Mail check: Operation Cancelled"));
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
