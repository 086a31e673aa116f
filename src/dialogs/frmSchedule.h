#pragma once
// The schedule dialog "Update Schedule": the weekdays, the market open,
// midday and close updates with their times, and the periodic updates with
// start time, stop time and frequency in minutes. It edits the schedule
// settings of the open document; Save stores them and marks the document
// changed, Cancel stores nothing.
//
// Opening it: frmSchedule::ShowSchedule() loads the window when needed, shows
// it modeless and brings it to the front; Loaded() is the loaded window or
// nullptr. Save, Cancel and the close box unload it.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSchedule : public QDialog {
    Q_OBJECT
public:
    static frmSchedule* Loaded();
    static frmSchedule* ShowSchedule();

    frmSchedule();
    ~frmSchedule() override;

    // Centres the window and shows the settings (a frequency below 1 becomes 60).
    void Load();

    // Event handlers.
    void chkMktOpen_Click();
    void chkMktMidday_Click();
    void chkMktClose_Click();
    void chkOther_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkMonday = nullptr;
    QCheckBox* chkTuesday = nullptr;
    QCheckBox* chkWednesday = nullptr;
    QCheckBox* chkThursday = nullptr;
    QCheckBox* chkFriday = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* chkMktOpen = nullptr;
    QLineEdit* mskOpenTime = nullptr;
    QCheckBox* chkMktMidday = nullptr;
    QLineEdit* mskMiddayTime = nullptr;
    QCheckBox* chkMktClose = nullptr;
    QLineEdit* mskCloseTime = nullptr;
    QCheckBox* chkOther = nullptr;
    QLabel* lblStart = nullptr;
    QLineEdit* mskStartTime = nullptr;
    QLabel* lblStop = nullptr;
    QLineEdit* mskStopTime = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFrequency = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    // The checks made before anything is stored; false after showing why.
    bool Checked() const;
};
