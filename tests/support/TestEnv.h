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
// While it lives it also answers input boxes from their own queue (else as if
// cancelled) and counts beeps.
class ScriptedBoxes {
public:
    ScriptedBoxes();   // installs itself and clears the record
    ~ScriptedBoxes();  // back to the program-wide recorder

    void answer(int result) { m_answers.append(result); }
    const QList<MessageBoxRequest>& asked() const { return m_asked; }
    QStringList prompts() const;
    int count() const { return m_asked.size(); }
    void clear()
    {
        m_asked.clear();
        m_inputPrompts.clear();
        m_beeps = 0;
    }

    // The text the next input box gets ("" = Cancel).
    void answerInput(const QString& text) { m_inputAnswers.append(text); }
    const QStringList& inputPrompts() const { return m_inputPrompts; }
    int beeps() const { return m_beeps; }

private:
    QList<MessageBoxRequest> m_asked;
    QList<int> m_answers;
    QStringList m_inputAnswers;
    QStringList m_inputPrompts;
    int m_beeps = 0;
};

// A fresh temporary folder, removed when the object goes.
QString MakeTempDir();

// Folders of the test tree and the build.
QString FixturesDir();
QString PeersDir();
QString BuildDir();

} // namespace testenv
