#pragma once
// The activity line: every part of the program reports what it does with
// AddStatusLine, which writes the main window's activity box and the log file.
#include <QString>
#include <QStringList>

class CLogFile;
class TextBox;

// The program's activity log; created by the start-up, may be null.
extern CLogFile* g_LogFile;

// The main window's activity box. Until the window registers its own, a box
// without a view collects the lines.
TextBox& StatusBox();
void SetStatusBox(TextBox* box);

// Appends "message   date-time CR LF" to the activity box (dropping its first
// 4096 characters once it holds 16384 or more) and logs the message.
void AddStatusLine(const QString& message);

// Collects the messages written with AddStatusLine while it lives, so that a
// window can repeat why a step failed in its own box.
class StatusLineCapture {
public:
    StatusLineCapture();
    ~StatusLineCapture();
    StatusLineCapture(const StatusLineCapture&) = delete;
    StatusLineCapture& operator=(const StatusLineCapture&) = delete;
    const QStringList& lines() const { return m_lines; }

private:
    friend void AddStatusLine(const QString& message);
    QStringList m_lines;
    StatusLineCapture* m_outer;
};
