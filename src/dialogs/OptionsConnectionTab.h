#pragma once
// The options dialog's "Internet Connection" tab: dial-up networking (the
// phone-book entry, its user name and password, time-out and retries), a
// direct connection or an external dialer, the HTTP proxy, and Test Connection.
#include <QStringList>
#include <array>
#include <optional>

#include "dialogs/OptionsTab.h"

class OptionsConnectionTab : public OptionsTab {
    Q_OBJECT
public:
    static const QString kProxyPortText; // the message for a proxy port outside 1 to 65535
    // Save's messages for dial-up networking without a service name or time-out.
    static const QString kServiceNameText;
    static const QString kTimeoutText;

    explicit OptionsConnectionTab(frmOptions& form);

    // The connection type chosen: which frames and buttons can be used.
    void optRASType_Click(int index);
    void chkProxy_Click();
    // A time-out below 60 seconds becomes 60.
    void txtRASTimeout_LostFocus();
    // A port typed outside 1 to 65535 is refused with a message and the box
    // goes back to the port it held before.
    void txtHTTPProxyPort_LostFocus();
    // Puts a port text in the box as the one to go back to.
    void SetProxyPortText(const QString& text);
    // Fills the phone-book list from the dial-up service.
    void FillPhoneBook();
    // A phone-book entry picked: its stored user name and password.
    void cmbEntries_Click();
    // Dials the entry shown with the user name and password shown, then hangs up.
    void cmdTestConn_Click();
    // The box of a failed test dial: "Failed to Connect..." and why, from the
    // activity lines the dialling wrote (each once, without the progress lines).
    static QString FailedConnectionText(const QStringList& dialling);

    std::array<QRadioButton*, 3> optRASType{};
    QGroupBox* frameDUN = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* cmbEntries = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* txtRASUserName = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* txtRASPassword = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* txtRASTimeout = nullptr;
    QLabel* Label18 = nullptr;
    QLineEdit* txtRASRetries = nullptr;
    QPushButton* cmdTestConn = nullptr;
    QGroupBox* frameDialer = nullptr;
    QLineEdit* txtRASExternalPath = nullptr;
    QCheckBox* chkProxy = nullptr;
    QGroupBox* frameProxy = nullptr;
    QLabel* Label38 = nullptr;
    QLineEdit* txtHTTPProxyHostname = nullptr;
    QLabel* Label39 = nullptr;
    QLineEdit* txtHTTPProxyAddress = nullptr;
    QLabel* Label42 = nullptr;
    QLineEdit* txtHTTPProxyPort = nullptr;

private:
    std::optional<EntryGuard> m_proxyPort;
};
