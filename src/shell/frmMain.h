#pragma once
// The main window. It holds the activity box txtStatus, which every part of
// the program writes to through AddStatusLine.
#include <QMainWindow>
#include <memory>

#include "common/TextBox.h"
#include "common/ui/TextBoxView.h"
#include "platform/SerialComm.h"

class QPlainTextEdit;
class CLogFile;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    QPlainTextEdit* txtStatus = nullptr;
    // The serial port the modem paging drivers use.
    SerialComm Comm1;

    // Runs the start-up sequence; false ends the program.
    bool Load();

private:
    TextBox m_statusBox;
    TextBoxView m_statusView{m_statusBox};
    std::unique_ptr<CLogFile> m_logFile;
};
