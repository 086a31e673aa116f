#pragma once
// The progress window: shows the current step of a communication and carries the
// program's Cancel button. It keeps its screen position (left and top, in twips)
// in the per-user values StatusLeft and StatusTop. Closing it unloads it; the
// next step text loads it again.
#include <QWidget>

class QLabel;
class QPushButton;

class frmStatus : public QWidget {
    Q_OBJECT
public:
    frmStatus();
    ~frmStatus() override;

    QLabel* lblStatus = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Places the window (stored position, else the bottom-right corner of the
    // screen) and clears g_bCancelRequested.
    void Load();

Q_SIGNALS:
    // The window is closing: it is unloaded.
    void unloaded();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cmdCancel_Click();
};

// Makes the communication code use this window for its step label.
void InstallStatusWindow();
// Back to the windowless stand-in (unloads the window).
void UninstallStatusWindow();
// The loaded window, or nullptr.
frmStatus* StatusForm();
