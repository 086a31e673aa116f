#include "update/SMTP.h"

#include <vector>

#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/SmtpControl.h"
#include "platform/Wait.h"
#include "update/COMM.h"
#include "update/PAGER.h"
#include "update/POP.h"
#include "update/ProgressWindow.h"
#include "update/RAS.h"

namespace {
// The first setting that cannot go into an SMTP command ("" when all can).
QString unsafeSetting()
{
    if (SmtpControl::UnsafeValue(g_sSMTPFrom)) return QStringLiteral("sender address");
    if (SmtpControl::UnsafeValue(g_sSMTPRecipient)) return QStringLiteral("recipient address");
    if (SmtpControl::UnsafeValue(g_sSMTPDomain)) return QStringLiteral("domain");
    return QString();
}
} // namespace

bool SplitMessage(QString& text, int partLength)
{
    return SplitIntoParts(text, partLength);
}

bool SendSMTPMessage(SmtpControl& smtp, QString& message)
{
    if (g_bShowStatus) StatusWindow().Show();
    // A line break in an address would end the command early and start another
    // one with the rest of the text: nothing is sent with such a setting.
    const QString unsafe = unsafeSetting();
    if (!unsafe.isEmpty()) {
        AddStatusLine("Unable to send message: the SMTP " + unsafe + " holds a line break.");
        return false;
    }
    const quint16 port = MailPort(g_iSMTPPort, 25);
    if (port == 0) {
        AddStatusLine("Unable to send message: " + NotAPortText(QStringLiteral("SMTP port"), g_iSMTPPort,
                                                                QStringLiteral("SMTP Paging tab, SMTP Port")));
        return false;
    }
    if (g_iConnectionType != 1 && !RASDial(LoadRas()->CIRAS1)) return false;

    smtp.ServerAddress = g_sSMTPHostAddress;
    smtp.ServerHostName = g_sSMTPHostName;
    smtp.Port = port;
    smtp.Recipient = g_sSMTPRecipient;
    smtp.Sender = g_sSMTPFrom;
    smtp.Domain = g_sSMTPDomain;

    if (!SplitMessage(message, g_iSMTPMaxLength))
        AddStatusLine("SMTP message longer than 50 parts: only the first 50 are sent.");

    // Parts the server accepted are not sent again by a later attempt.
    std::vector<bool> accepted(static_cast<size_t>(g_iPageCount) + 1, false);
    for (int attempt = 0; attempt < kSmtpAttempts; ++attempt) {
        int failed = 0;
        QString refusal;  // the server's reply to the last part that failed (none after a socket error)
        SetCommStatus(QStringLiteral("Connecting to SMTP Server"));
        for (int k = 1; k <= g_iPageCount; ++k) {
            if (g_bCancelRequested) return false;
            if (accepted[static_cast<size_t>(k)]) continue;
            smtp.MessageBody = g_sPageBuffer[static_cast<size_t>(k)];
            SetCommStatus("Sending Message #" + QString::number(k));
            if (smtp.Send() != 0) {
                failed = 1;
                refusal = smtp.RefusalText();
            } else {
                accepted[static_cast<size_t>(k)] = true;
                SetCommStatus("Message #" + QString::number(k) + " sent successfully");
                AddStatusLine("SMTP Message #" + QString::number(k) + " sent successfully");
            }
            DoEventsWait(0);
        }
        if (!failed) return true;
        if (attempt == kSmtpAttempts - 1) {
            SetCommStatus(QStringLiteral("Unable to send message"));
            // The server's own words say why (a socket error has its own line already).
            AddStatusLine("Unable to send message: Error" + QString::number(failed) +
                          (refusal.isEmpty() ? QString() : " (SMTP server: " + refusal + ")"));
        }
    }
    return false;
}

void SendEmailPages(SmtpControl& smtp)
{
    if (g_iMailCount <= 0 || !g_bMailWaiting || !g_bGetMail) return;
    const int rows = qMin<int>(g_iMailCount, kMailRows - 1);
    for (int row = 1; row <= rows; ++row) {
        if (g_bCancelRequested) return;
        const MailMessage& m = g_MailMessages[static_cast<size_t>(row)];
        if (!m.IsNew || MailAlreadyAnnounced(m)) continue;
        QString text;
        if (!MailPageText(m, text)) return;
        SetCommStatus(QStringLiteral("Sending E-Mail Messages"));
        if (SendSMTPMessage(smtp, text)) RememberMailAnnounced(m);
    }
}
