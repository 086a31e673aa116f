#pragma once
// An append-only log file with one generation of history: each time logging is
// switched on, the current file moves aside to "<name before the first dot>.old".
// Every line opens and closes the file.
#include <QFile>
#include <QString>
#include <memory>

class TextBox;

class CLogFile {
public:
    // createFolder: setting Path creates a missing folder (the program's copy);
    // the HTTP library's copy only stores it.
    explicit CLogFile(bool createFolder = true);
    ~CLogFile();

    void ClearLogFile() {}
    bool ReadLogFile(TextBox*) { return false; }

    void setPath(const QString& folder);
    QString Path() const { return m_path; }
    void setLogFileName(const QString& name);
    QString LogFileName() const { return m_fileName; }
    QString OldName() const { return m_oldName; }
    void setLogEnable(bool enable);
    bool LogEnable() const { return m_enable; }

    void MsgBoxLog(const QString& message);
    void LogMessage(const QString& message, TextBox* box = nullptr);

    // The name of the previous generation for a log file name.
    static QString OldNameFor(const QString& fileName);

private:
    void RotateLogFile();
    void CloseLogFile();
    void WriteLogFile(const QByteArray& bytes);
    void OpenLogFile();
    static bool FolderExists(const QString& folder);
    // Shows a failure of the log file once; later failures in this run stay quiet
    // (the lines still reach the activity box), so a broken log never stalls a
    // scheduled update behind one box per line.
    int reportFailure(const QString& text, int style);

    bool m_createFolder;
    bool m_enable = false;
    bool m_wasEnabled = false;
    bool m_failureReported = false;
    std::unique_ptr<QFile> m_file; // null: no file open
    QString m_path;
    QString m_fileName;
    QString m_oldName;
};
