#pragma once
// The progress window: shows the current step of a communication and carries the
// program's Cancel button. It keeps its screen position (left and top, in twips)
// in the per-user values StatusLeft and StatusTop. Closing it unloads it; the
// next step text loads it again.
#include <QRect>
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
    // screen) and clears g_bCancelRequested. A window in the corner is placed
    // there again once it is shown and its frame (title bar, borders) is known.
    void Load();

Q_SIGNALS:
    // The window is closing: it is unloaded.
    void unloaded();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cmdCancel_Click();
    // Moves the axes that stand in the corner to the corner of the screen,
    // with the frame as the window system reports it.
    void placeInCorner();
    // The area whose bottom-right corner the window takes.
    static QRect cornerArea();

    bool m_leftInCorner = false;
    bool m_topInCorner = false;
    bool m_framePending = false; // shown once: the corner placement waits for the frame
};

// Makes the communication code use this window for its step label.
void InstallStatusWindow();
// Back to the windowless stand-in (unloads the window).
void UninstallStatusWindow();
// The loaded window, or nullptr.
frmStatus* StatusForm();
