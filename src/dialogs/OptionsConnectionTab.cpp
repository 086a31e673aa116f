/*
 * Builds the "Internet Connection" tab and reacts to its choices. The connection type decides
 * which frames and whether the test button work, leaving the time-out or proxy port box corrects
 * bad values, and picking a phone-book entry fills its stored user name and password. Test
 * Connection copies what the tab shows into the global dial-up settings, dials, reports and hangs
 * up. KeepDialUpSettings then puts those globals back, while a scope guard shows on the tab any
 * switch to the direct connection that the dialling made.
 */
#include "dialogs/OptionsConnectionTab.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

#include "common/StatusLine.h"
#include "dialogs/DialogControls.h"
#include "dialogs/OptionsMailTab.h"
#include "dialogs/OptionsNumbers.h"
#include "dialogs/frmOptions.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"
#include "update/CommRun.h"
#include "update/ProgressWindow.h"
#include "update/RAS.h"

const QString OptionsConnectionTab::kProxyPortText = QStringLiteral("The proxy port must be a number from 1 to 65535.");
const QString OptionsConnectionTab::kServiceNameText = QStringLiteral("You must enter a dial-up service name.");
const QString OptionsConnectionTab::kTimeoutText =
    QStringLiteral("You must enter a dial-up time-out of at least one second.");

namespace {
// Seconds; txtRASTimeout_LostFocus raises any smaller value to this.
constexpr int kShortestTimeout = 60;
// The connection type value of "Use Direct Connection", the second option button.
constexpr int kDirectConnection = 1;

// Puts the dial-up settings and the connection type back however the test
// ends; a switch to the direct connection made for want of dial-up networking
// stays (the document keeps it once saved). Where the document held the direct
// connection already, that switch changed nothing in it.
class KeepDialUpSettings {
public:
    KeepDialUpSettings()
        : m_entry(g_sRASEntry), m_user(g_sRASUserName), m_password(g_sRASPassword), m_type(g_iConnectionType),
          m_modified(g_bDocumentModified)
    {
    }
    ~KeepDialUpSettings()
    {
        g_sRASEntry = m_entry;
        g_sRASUserName = m_user;
        g_sRASPassword = m_password;
        // Dial-up stored (0) and the dialling switched to direct (1): the type stays 1 and the
        // modified flag stays as the switch set it. Direct stored (1) and the test left 0: the
        // type goes back to 1. Direct stored and 1 at the end: only the modified flag is restored,
        // since the document did not change.
        if (g_iConnectionType != kDirectConnection)
            g_iConnectionType = m_type;
        else if (m_type == kDirectConnection)
            g_bDocumentModified = m_modified;
    }
    KeepDialUpSettings(const KeepDialUpSettings&) = delete;
    KeepDialUpSettings& operator=(const KeepDialUpSettings&) = delete;

private:
    QString m_entry, m_user, m_password;
    qint16 m_type;
    qint16 m_modified;
};
} // namespace

OptionsConnectionTab::OptionsConnectionTab(frmOptions& form)
    : OptionsTab(form, "Frame1(2)", QStringLiteral("Internet Connection"))
{
    optRASType[0] = dlg::Option(this, "optRASType(0)", QStringLiteral("Use Dial-Up Networking"), 120, 240, 3000);
    optRASType[1] = dlg::Option(this, "optRASType(1)", QStringLiteral("Use Direct Connection"), 120, 540, 3000);
    optRASType[2] = dlg::Option(this, "optRASType(2)", QStringLiteral("Run External Dialer"), 120, 840, 3000);
    auto* types = new QButtonGroup(this);
    // Ids 0 to 2 follow the array, and optRASType_Click stores the id as the form's connection
    // type.
    for (int i = 0; i < 3; ++i) types->addButton(optRASType[static_cast<std::size_t>(i)], i);
    optRASType[0]->setChecked(true);

    frameDUN = dlg::Frame(this, "frameDUN", QStringLiteral("Dial-Up Networking"), 120, 1170, 3060, 2250);
    Label10 = dlg::Label(frameDUN, "Label10", QStringLiteral("Service Name:"), 120, 330, 1380);
    cmbEntries = EditableCombo(frameDUN, "cmbEntries", 1500, 300, 1440);
    Label15 = dlg::Label(frameDUN, "Label15", QStringLiteral("User ID:"), 120, 720, 1380);
    txtRASUserName = dlg::Edit(frameDUN, "txtRASUserName", 1500, 690, 1440);
    Label16 = dlg::Label(frameDUN, "Label16", QStringLiteral("Password:"), 120, 1110, 1380);
    txtRASPassword = PasswordEdit(frameDUN, "txtRASPassword", 1500, 1080, 1440);
    Label11 = dlg::Label(frameDUN, "Label11", QStringLiteral("Timeout:"), 120, 1500, 1380);
    txtRASTimeout = dlg::Edit(frameDUN, "txtRASTimeout", 1500, 1470, 600);
    Label18 = dlg::Label(frameDUN, "Label18", QStringLiteral("Retries:"), 120, 1890, 1380);
    txtRASRetries = dlg::Edit(frameDUN, "txtRASRetries", 1500, 1860, 600);
    cmdTestConn = dlg::Button(this, "cmdTestConn", QStringLiteral("Test Connection"), 120, 3570, 1800);

    frameDialer =
        dlg::Frame(this, "frameDialer", QStringLiteral("External Dialer Path and Filename"), 3300, 180, 3090, 780);
    txtRASExternalPath = dlg::Edit(frameDialer, "txtRASExternalPath", 120, 330, 2850);
    frameDialer->setEnabled(false);

    chkProxy = dlg::Check(this, "chkProxy", QStringLiteral("Use Proxy Server"), 3300, 1140, 3000);
    frameProxy = dlg::Frame(this, "frameProxy", QStringLiteral("Proxy Server Information"), 3300, 1470, 3090, 1680);
    Label38 = dlg::Label(frameProxy, "Label38", QStringLiteral("Host Name:"), 120, 330, 1320);
    txtHTTPProxyHostname = dlg::Edit(frameProxy, "txtHTTPProxyHostname", 1440, 300, 1530);
    Label39 = dlg::Label(frameProxy, "Label39", QStringLiteral("Host Address:"), 120, 720, 1320);
    txtHTTPProxyAddress = dlg::Edit(frameProxy, "txtHTTPProxyAddress", 1440, 690, 1530);
    txtHTTPProxyAddress->setToolTip(QStringLiteral("IP address of proxy server"));
    Label42 = dlg::Label(frameProxy, "Label42", QStringLiteral("Port:"), 120, 1110, 1320);
    txtHTTPProxyPort = dlg::Edit(frameProxy, "txtHTTPProxyPort", 1440, 1080, 900);
    txtHTTPProxyPort->setToolTip(QStringLiteral("Proxy Port (default 80)"));
    // Only digits can be typed; the range is checked when the box is left.
    txtHTTPProxyPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), txtHTTPProxyPort));
    // The validator above still lets "0" or "99999" be typed, so the 1 to 65535 range is left to
    // this guard when the box loses focus.
    m_proxyPort.emplace(txtHTTPProxyPort, kProxyPortText, options::ProxyPortAcceptable);

    connect(types, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optRASType_Click(id);
    });
    connect(chkProxy, &QCheckBox::toggled, this, [this] { chkProxy_Click(); });
    connect(cmbEntries, &QComboBox::activated, this, [this] { cmbEntries_Click(); });
    connect(cmdTestConn, &QPushButton::clicked, this, [this] { cmdTestConn_Click(); });
    dlg::OnFocusOut(txtRASTimeout, [this] { txtRASTimeout_LostFocus(); });
    dlg::OnFocusOut(txtHTTPProxyPort, [this] { txtHTTPProxyPort_LostFocus(); });
}

void OptionsConnectionTab::optRASType_Click(int index)
{
    form().m_iConnectionType = static_cast<qint16>(index);
    // Both frames go off first and only the chosen type's frame comes back: dial-up enables
    // frameDUN and the test button, the external dialer enables frameDialer, direct leaves both
    // off. An index outside 0 to 2 leaves both frames off and the button as it was.
    frameDUN->setEnabled(false);
    frameDialer->setEnabled(false);
    switch (index) {
    case 0:
        frameDUN->setEnabled(true);
        cmdTestConn->setEnabled(true);
        break;
    case 1: cmdTestConn->setEnabled(false); break;
    case 2:
        cmdTestConn->setEnabled(false);
        frameDialer->setEnabled(true);
        break;
    default: break;
    }
}

void OptionsConnectionTab::chkProxy_Click()
{
    frameProxy->setEnabled(chkProxy->isChecked());
}

void OptionsConnectionTab::txtRASTimeout_LostFocus()
{
    // For example "45" becomes "60"; a value of 60 or more is kept as typed.
    if (options::LeadingValue(txtRASTimeout->text()) < kShortestTimeout)
        txtRASTimeout->setText(QString::number(kShortestTimeout));
}

void OptionsConnectionTab::txtHTTPProxyPort_LostFocus()
{
    m_proxyPort->Check();
}

void OptionsConnectionTab::SetProxyPortText(const QString& text)
{
    m_proxyPort->SetText(text);
}

void OptionsConnectionTab::FillPhoneBook()
{
    QStringList entries;
    LoadRas()->CIRAS1.GetPhoneBookEntries(entries);
    // The entries are appended to what the list already holds; nothing is cleared first.
    cmbEntries->addItems(entries);
}

void OptionsConnectionTab::cmbEntries_Click()
{
    // Reads the global connection type, not the tab's current choice: only a stored dial-up type
    // (0) fetches the entry's credentials.
    if (g_iConnectionType != 0) return;
    try {
        CIRAS& ras = LoadRas()->CIRAS1;
        ras.GetEntryParams(cmbEntries->currentText());
        txtRASUserName->setText(ras.UserName());
        txtRASPassword->setText(ras.Password());
        OptionsMailTab* mail = form().Mail;
        // The dial-up name and password are copied to the mail tab only when its user name is
        // empty, so a mailbox name already there is kept.
        if (mail->txtPOPUserName->text().isEmpty()) {
            mail->txtPOPUserName->setText(txtRASUserName->text());
            mail->txtPOPPassword->setText(txtRASPassword->text());
        }
    } catch (const std::exception&) {
        // The boxes keep what they had.
    }
}

QString OptionsConnectionTab::FailedConnectionText(const QStringList& dialling)
{
    QStringList why;
    // Example: {"Connecting to X", "Line busy", "Line busy", "Internet: done"} gives "Failed to
    // Connect...\n\nLine busy": progress lines are dropped and a repeated line appears once.
    for (const QString& line : dialling)
        if (!line.startsWith(QLatin1String("Connecting to ")) && !line.startsWith(QLatin1String("Internet: ")) &&
            !why.contains(line))
            why << line;
    // With no reason written, a cancelled dial still explains itself; with neither, the box
    // carries only the heading.
    if (why.isEmpty() && g_bCancelRequested) why << QStringLiteral("The dialling was cancelled.");
    if (why.isEmpty()) return QStringLiteral("Failed to Connect...");
    return QStringLiteral("Failed to Connect...\n\n") + why.join(QLatin1Char('\n'));
}

void OptionsConnectionTab::cmdTestConn_Click()
{
    // The button works while "Use Dial-Up Networking" is chosen on the tab.
    if (!optRASType[0]->isChecked()) return;
    // A test dial while an update runs would hang up the update's connection.
    CommRun run(QStringLiteral("Test Connection"));
    // If the run is refused, the method returns before any global is touched.
    if (!run.okOrReport()) return;
    const frmOptions::TestRunning busy(form());
    // Order matters: this object is built after busy and before the scope guard. At the end the
    // guard runs first and still sees the test's connection type, then the globals are put back.
    // Were the order reversed, a restored stored direct type would tick the direct button after a
    // dial-up test that never switched.
    const KeepDialUpSettings keep;
    // What the tab shows is tried, saved or not: Save is what stores it.
    g_iConnectionType = 0;
    g_sRASEntry = cmbEntries->currentText();
    g_sRASUserName = txtRASUserName->text();
    g_sRASPassword = txtRASPassword->text();
    g_bSocketError = false;
    // Dialling where dial-up networking is missing switches the document to the
    // direct connection: the tab then shows the switch, so that Save keeps it.
    const auto showSwitch = qScopeGuard([this] {
        // Checking the button runs optRASType_Click(1), which stores direct on the form and turns
        // off the dial-up frame and test button.
        if (g_iConnectionType == kDirectConnection) optRASType[kDirectConnection]->setChecked(true);
    });
    try {
        StatusWindow().Load();
        if (g_bShowStatus) StatusWindow().Show();
        CIRAS& ras = LoadRas()->CIRAS1;
        // Collects the activity lines written while it lives, so the failure box can say why.
        StatusLineCapture dialling;
        if (!RASDial(ras)) {
            AddStatusLine(QStringLiteral("Internet: Connection was not established..."));
            // The reason is in the activity box, behind this dialog: the box says it too.
            MsgBox(FailedConnectionText(dialling.lines()));
        } else {
            MsgBox(QStringLiteral("Successful Connection!"));
            AddStatusLine(QStringLiteral("Internet: Connection established..."));
        }
        // The hang-up follows both outcomes; an exception skips it and is written to the activity
        // box instead.
        RASHangup(ras);
    } catch (const std::exception& e) {
        AddStatusLine(QStringLiteral("Test Connection: ") + QString::fromUtf8(e.what()));
    }
    // No progress window stays behind, whatever happened.
    if (StatusWindow().IsLoaded()) StatusWindow().Unload();
}
