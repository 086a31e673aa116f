/*
 * Turns the global quote-service, paging, connection and mail settings into four texts with
 * CurrentSettingsTexts. SettingsFrame::Show puts those texts into a form of caption and value
 * labels. The frame emits doubleClicked for a double click on itself or, through its event filter,
 * on any value label.
 */
#include "shell/SettingsFrame.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>

#include "model/Global.h"
#include "model/RuntimeError.h"
#include "model/UpdateSettings.h"

namespace {
// Values of g_iConnectionType for internet services; any other value adds nothing after the
// prefix.
constexpr qint16 kDialUpNetworking = 0;
constexpr qint16 kDirect = 1;
constexpr qint16 kExternalDialer = 2;
} // namespace

SettingsTexts CurrentSettingsTexts()
{
    // The range check comes before indexing g_QuoteServices, so a bad index raises RuntimeError
    // instead of reading past the table.
    if (g_iQuoteService < 0 || g_iQuoteService >= kQuoteServiceRows)
        throw RuntimeError(RuntimeError::SubscriptOutOfRange);
    const QuoteServiceEntry& service = g_QuoteServices[static_cast<std::size_t>(g_iQuoteService)];
    const bool internetService = g_iQuoteService >= kFirstInternetQuoteService;
    SettingsTexts t;

    if (g_bPagingEnabled)
        t.paging = g_bSMTPPaging ? QStringLiteral("SMTP Paging") : QStringLiteral("Direct Dial");
    else
        t.paging = QStringLiteral("None");

    // "(Fastest)" needs both the find-fastest setting and an internet service; a modem service
    // always shows its own name.
    t.server = (g_bFindFastest && internetService) ? QStringLiteral("(Fastest)") : service.Name;

    // The prefix depends on whether the service's Capabilities is nonzero, while the suffix below
    // depends on its row index.
    t.connection = service.Capabilities != 0 ? QStringLiteral("Internet: ") : QStringLiteral("Modem: ");
    if (internetService) {
        switch (g_iConnectionType) {
        case kDialUpNetworking: t.connection += g_sRASEntry; break;
        case kDirect: t.connection += QStringLiteral("Direct"); break;
        case kExternalDialer: t.connection += QStringLiteral("External Dialer"); break;
        default: break;
        }
    } else {
        // For example, g_iCommPort 2 gives "COM2:" followed by g_sQSSettings exactly as stored.
        t.connection += QStringLiteral("COM") + QString::number(g_iCommPort) + QLatin1Char(':') + g_sQSSettings;
    }

    if (!g_vntCheckMail) {
        t.email = QStringLiteral("Not checked");
    } else if (g_bGetMail && g_iQuoteService >= 1) {
        if (!g_bPagingEnabled)
            t.email = QStringLiteral("Download Messages");
        else if (g_bPageEmailHeaders)
            t.email = QStringLiteral("Download, Page MSG Header");
        else
            t.email = QStringLiteral("Download and Notify");
    } else {
        t.email = QStringLiteral("Notify Only");
    }
    return t;
}

SettingsFrame::SettingsFrame(QWidget* parent) : QGroupBox(QStringLiteral("Current Settings"), parent)
{
    setObjectName(QStringLiteral("Frame2"));
    auto* form = new QFormLayout(this);
    form->setLabelAlignment(Qt::AlignLeft);
    auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        // Entry and service names are shown as written, never as markup.
        l->setTextFormat(Qt::PlainText);
        // Each value label sends its events through this frame's eventFilter, which is where
        // double clicks on the values become doubleClicked.
        l->installEventFilter(this);
        return l;
    };
    lblServer = value("lblServer");
    lblPaging = value("lblPaging");
    lblConnection = value("lblConnection");
    lblEmail = value("lblEmail");
    const struct {
        const char* caption;
        QLabel* value;
    } rows[] = {{"Default Server:", lblServer},
                {"Paging:", lblPaging},
                {"Connection:", lblConnection},
                {"Email:", lblEmail}};
    for (const auto& r : rows) {
        auto* caption = new QLabel(QString::fromLatin1(r.caption), this);
        caption->setTextFormat(Qt::PlainText);
        form->addRow(caption, r.value);
    }
}

void SettingsFrame::Show(const SettingsTexts& texts)
{
    lblServer->setText(texts.server);
    lblPaging->setText(texts.paging);
    lblConnection->setText(texts.connection);
    lblEmail->setText(texts.email);
}

bool SettingsFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT doubleClicked();
        // Returning true keeps the label from handling the double click itself.
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

void SettingsFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_EMIT doubleClicked();
    // The base class still receives the event after the signal is sent.
    QGroupBox::mouseDoubleClickEvent(event);
}
