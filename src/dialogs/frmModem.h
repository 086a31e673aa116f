#pragma once
// The modem dialog "Modem Settings": the serial port and flow control of the
// paging line, how often and how far apart a paging call is retried, tone or
// pulse dialling, speaker volume and mode, and the modem profiles with their
// two init strings. Add and Del change the profile table at once (and mark the
// document changed); Save takes the other fields, gives the flow control to
// the open serial line at once and marks the document changed; Cancel takes
// nothing more.
//
// Opening it: frmModem::ShowModal(parent) shows it modal (the options dialog's
// "Non-Internet Modem Properties") and returns when it closes: QDialog::Accepted
// after Save, QDialog::Rejected otherwise.
#include <QDialog>
#include <QtGlobal>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmModem : public QDialog {
    Q_OBJECT
public:
    static int ShowModal(QWidget* parent = nullptr);

    explicit frmModem(QWidget* parent = nullptr);
    ~frmModem() override;

    // Centres the window and shows the settings and the profile of g_iModemIndex.
    void Load();

    // Event handlers.
    void cmbModem_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

    QLabel* lblCommPort = nullptr;
    QComboBox* cmbCommPort = nullptr;
    QLabel* lblFlow = nullptr;
    QComboBox* cmbFlow = nullptr;
    QLabel* lblRetries = nullptr;
    QLineEdit* txtRetries = nullptr;
    QLabel* lblSeconds = nullptr;
    QLineEdit* txtSeconds = nullptr;
    QLabel* lblModem = nullptr;
    QComboBox* cmbModem = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QLabel* lblBBSInitString = nullptr;
    QLineEdit* txtBBSInitString = nullptr;
    QLabel* lblPGRInitString = nullptr;
    QLineEdit* txtPGRInitString = nullptr;
    QLabel* lblDialType = nullptr;
    QComboBox* cmbDialType = nullptr;
    QLabel* lblVolume = nullptr;
    QComboBox* cmbVolume = nullptr;
    QLabel* lblSpeaker = nullptr;
    QComboBox* cmbSpeaker = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    // Closing without Save: the profile chosen in the list is not kept unless
    // Add or Del already changed the table.
    void Closed(int result);

    qint16 m_openingModemIndex = 0;
    bool m_tableChanged = false;
};
