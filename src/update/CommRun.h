#pragma once
// Only one network run at a time: an update cycle, a mail check, a server-file
// update or a version check started while another one runs is refused. The waits
// of a run let every window and timer work, so a toolbar key, a menu command, a
// schedule tick or a viewer's refresh can ask for a second run from inside the
// first one's wait; the guard is what stops it.
#include <QString>

class CommRun {
public:
    // Takes the line for the run named by what (e.g. "Update", "Mail check").
    // When another run holds it, nothing is taken and acquired() is false.
    explicit CommRun(const QString& what);
    ~CommRun();
    bool acquired() const { return m_acquired; }

    // When not acquired: writes the status line that says why the request was
    // refused ("<what> refused: <running> is in progress.") and returns false.
    // When acquired: returns true and writes nothing.
    bool okOrReport() const;

    CommRun(const CommRun&) = delete;
    CommRun& operator=(const CommRun&) = delete;

private:
    QString m_what;
    bool m_acquired = false;
};

// True while some run holds the line.
bool CommRunActive();
// The name of the run that holds it ("" when none).
QString CommRunName();
// The status line a refused request writes.
QString CommRunRefusedText(const QString& what);
