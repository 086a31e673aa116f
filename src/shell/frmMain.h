#pragma once
// The main window. It holds the activity box txtStatus, which every part of
// the program writes to through AddStatusLine.
#include <QMainWindow>
#include <memory>

#include "common/TextBox.h"

class QPlainTextEdit;
class CLogFile;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    QPlainTextEdit* txtStatus = nullptr;

    // Runs the start-up sequence; false ends the program.
    bool Load();

private:
    TextBox m_statusBox;
    std::unique_ptr<CLogFile> m_logFile;
};
