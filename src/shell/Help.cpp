/*
 * Opens the HTML help file named by g_sHelpFile in the desktop's browser, at a fragment anchor
 * chosen per topic. ShowHelpTopic checks that the file exists, builds its file URL with
 * HelpAddress and hands it to ShellOpenURL, reporting either failure in a message box.
 * InstallHelpKey puts one application-wide event filter in place that turns a plain F1 in any
 * widget into ShowHelpContents.
 */
#include "shell/Help.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>

#include "platform/MessageBox.h"
#include "platform/UrlOpener.h"

QString g_sHelpFile;

namespace {
// The anchor of each topic in the help file.
QString AnchorOf(int topic)
{
    // Topic 0 and any topic without its own anchor open at "contents".
    switch (topic) {
    case kHelpStartupFile: return QStringLiteral("startup-file");
    case kHelpIndex: return QStringLiteral("index");
    default: return QStringLiteral("contents");
    }
}
// Sees every key pressed in any window before the window does.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked out so F1 still counts when a keyboard reports it that
        // way; any other modifier, such as Shift+F1, lets the key through untouched.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        // Held down, or pressed again in the box that says the help is missing: once is enough.
        if (!key->isAutoRepeat() && !m_opening) {
            m_opening = true;
            ShowHelpContents();
            m_opening = false;
        }
        // F1 is consumed even when repeated or ignored, so no window also reacts to it.
        return true;
    }

private:
    bool m_opening = false;
};

QPointer<HelpKeyFilter>& helpKey()
{
    static QPointer<HelpKeyFilter> filter;
    return filter;
}
} // namespace

QString HelpFileIn(const QString& folder)
{
    return folder + QStringLiteral("/quorvane.html");
}

QString HelpAddress(int topic)
{
    QUrl url = QUrl::fromLocalFile(g_sHelpFile);
    url.setFragment(AnchorOf(topic));
    // FullyEncoded percent-encodes characters such as spaces in the folder path, so the browser
    // gets one valid address.
    return url.toString(QUrl::FullyEncoded);
}

bool ShowHelpTopic(int topic)
{
    if (g_sHelpFile.isEmpty() || !QFileInfo(g_sHelpFile).isFile()) {
        MsgBox(QStringLiteral("The help file ") + g_sHelpFile + QStringLiteral(" cannot be found."), vbExclamation);
        return false;
    }
    if (ShellOpenURL(HelpAddress(topic))) return true;
    MsgBox(QStringLiteral("The help file cannot be opened: no browser is set up to open it."), vbExclamation);
    return false;
}

bool ShowHelpContents()
{
    return ShowHelpTopic(0);
}

void InstallHelpKey()
{
    QCoreApplication* app = QCoreApplication::instance();
    // The QPointer turns null once RemoveHelpKey deletes the filter, so a later call installs a
    // fresh one; a second call while one lives does nothing.
    if (!app || helpKey()) return;
    // Parented to the application, the filter is destroyed with it if it is never removed.
    helpKey() = new HelpKeyFilter(app);
    app->installEventFilter(helpKey());
}

void RemoveHelpKey()
{
    delete helpKey().data();
}
