#pragma once
// Shared test environment: temporary program and settings folders, and the
// scripted message-box answerer that every test program installs.
#include <QList>
#include <QString>
#include <functional>

#include "platform/MessageBox.h"

namespace testenv {

// Installs the answerer, points the settings store and QUORVANE_HOME at
// temporary folders for the whole test program, and installs a dial-up
// service that is missing (tests install a FakeDialUp of their own to dial).
void InstallGlobalEnvironment();

// Records every message box and answers from a queue (else the box's default).
class ScriptedBoxes {
public:
    ScriptedBoxes();   // installs itself and clears the record
    ~ScriptedBoxes();  // back to the program-wide recorder

    void answer(int result) { m_answers.append(result); }
    const QList<MessageBoxRequest>& asked() const { return m_asked; }
    QStringList prompts() const;
    int count() const { return m_asked.size(); }
    void clear() { m_asked.clear(); }

private:
    QList<MessageBoxRequest> m_asked;
    QList<int> m_answers;
};

// A fresh temporary folder, removed when the object goes.
QString MakeTempDir();

// Folders of the test tree and the build.
QString FixturesDir();
QString PeersDir();
QString BuildDir();

} // namespace testenv
