#include "support/TestEnv.h"

#include "support/FakeDialUp.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/SettingsStore.h"

namespace testenv {

namespace {
std::vector<std::unique_ptr<QTemporaryDir>>& tempDirs()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    return dirs;
}

// Outside any ScriptedBoxes: answer with the default and say so on stderr,
// so that no test can hang on a modal box.
int fallbackAnswer(const MessageBoxRequest& r)
{
    std::fprintf(stderr, "[message box] %s\n", qPrintable(r.prompt));
    return r.defaultAnswer();
}

// Outside any ScriptedBoxes an input box is cancelled and a beep is silent.
QString fallbackInput(const InputBoxRequest& r)
{
    std::fprintf(stderr, "[input box] %s\n", qPrintable(r.prompt));
    return QString();
}
void fallbackBeep() {}
} // namespace

QString MakeTempDir()
{
    auto d = std::make_unique<QTemporaryDir>();
    QString p = d->path();
    tempDirs().push_back(std::move(d));
    return p;
}

void InstallGlobalEnvironment()
{
    SetMessageBoxHandler(fallbackAnswer);
    SetInputBoxHandler(fallbackInput);
    SetBeepHandler(fallbackBeep);
    // A common dialog that a test did not script is cancelled, never shown.
    SetFileDialogHandler([](const FileDialogRequest& r) {
        std::fprintf(stderr, "[file dialog] %s\n", qPrintable(r.title));
        return QString();
    });
    SetPrintDialogHandler([](QPrinter&, const QString& title) {
        std::fprintf(stderr, "[print dialog] %s\n", qPrintable(title));
        return false;
    });
    SetSettingsFolder(MakeTempDir());
    qputenv("QUORVANE_HOME", MakeTempDir().toLocal8Bit());
    // No test reaches the host's NetworkManager: until a test installs its own
    // scripted service, the dial-up service is missing, as on a PC without it.
    static FakeDialUp noDialUp;
    noDialUp.SetAvailable(false);
}

ScriptedBoxes::ScriptedBoxes()
{
    SetMessageBoxHandler([this](const MessageBoxRequest& r) {
        m_asked.append(r);
        if (!m_answers.isEmpty()) return m_answers.takeFirst();
        return r.defaultAnswer();
    });
    SetInputBoxHandler([this](const InputBoxRequest& r) {
        m_inputPrompts.append(r.prompt);
        return m_inputAnswers.isEmpty() ? QString() : m_inputAnswers.takeFirst();
    });
    SetBeepHandler([this] { ++m_beeps; });
}

ScriptedBoxes::~ScriptedBoxes()
{
    SetMessageBoxHandler(fallbackAnswer);
    SetInputBoxHandler(fallbackInput);
    SetBeepHandler(fallbackBeep);
}

QStringList ScriptedBoxes::prompts() const
{
    QStringList l;
    for (const auto& r : m_asked) l << r.prompt;
    return l;
}

QString FixturesDir() { return QStringLiteral(QUORVANE_TEST_FIXTURES_DIR); }
QString PeersDir() { return QStringLiteral(QUORVANE_TEST_PEERS_DIR); }
QString BuildDir() { return QStringLiteral(QUORVANE_BUILD_DIR); }

} // namespace testenv
