/*
 * Keeps at most one traffic window alive through a QPointer that goes null on its own when the
 * window is deleted, and keeps g_bShowTerminal in step with it. LoadTerminal creates the window
 * hidden on demand, ShowTerminal shows and raises it, and UnloadTerminal closes and deletes it.
 * Closing the window, or the program hiding it, clears the flag through clearShowFlag, which then
 * calls the listener set with SetShowTerminalListener. The caption from ConfigureTerminal is read
 * only when a window is built, so it must be set before the window is first loaded.
 */
#include "common/ui/frmTerminal.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <exception>

#include "common/ui/Twips.h"
#include "platform/MessageBox.h"

bool g_bShowTerminal = false;

namespace {
struct TerminalConfig {
    QString caption = QStringLiteral("Terminal Data");
    bool closeClearsShowFlag = true;
};

TerminalConfig& config()
{
    static TerminalConfig c;
    return c;
}

std::function<void()>& showFlagListener()
{
    static std::function<void()> listener;
    return listener;
}

// The window is no longer meant to be shown: clear the flag (in the copy
// whose flag is the menu's check mark) and tell whoever shows the mark.
void clearShowFlag()
{
    // Returns early when the flag is already clear, so hiding and then closing the window calls
    // the listener only once.
    if (!config().closeClearsShowFlag || !g_bShowTerminal) return;
    g_bShowTerminal = false;
    if (showFlagListener()) showFlagListener()();
}

QPointer<frmTerminal>& instance()
{
    static QPointer<frmTerminal> p;
    return p;
}
} // namespace

void ConfigureTerminal(const QString& caption, bool closeClearsShowFlag)
{
    config().caption = caption;
    config().closeClearsShowFlag = closeClearsShowFlag;
}

void SetShowTerminalListener(std::function<void()> listener)
{
    showFlagListener() = std::move(listener);
}

frmTerminal::frmTerminal()
{
    // Closing therefore deletes the window and nulls the QPointer in instance(), so the next
    // LoadTerminal builds a fresh, empty window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(config().caption);
    resize(TwipsToPixels(7200), TwipsToPixels(4800));
    Term = new QPlainTextEdit(this);
    Term->setObjectName("Term");
    Term->setReadOnly(true);
    Term->setTabChangesFocus(true);
    Term->setLineWrapMode(QPlainTextEdit::NoWrap);
    Term->setGeometry(0, 0, width(), height());
    m_view.attach(Term);
    try {
        m_resize = std::make_unique<CResize>();
        m_resize->Stretch(this, Term, 2000, 1000);
    } catch (const std::exception& e) {
        MsgBox(QString("frmTerminal:Form_Load:") + e.what(), vbOKOnly);
    }
}

frmTerminal::~frmTerminal() = default;

void frmTerminal::closeEvent(QCloseEvent* e)
{
    m_resize.reset();
    clearShowFlag();
    e->accept();
}

void frmTerminal::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Hidden by the program, not minimised (the window system's own hiding).
    if (!e->spontaneous()) clearShowFlag();
}

frmTerminal* LoadTerminal()
{
    if (!instance()) instance() = new frmTerminal();
    return instance();
}

bool TerminalLoaded()
{
    return !instance().isNull();
}

void ShowTerminal()
{
    frmTerminal* f = LoadTerminal();
    f->show();
    f->raise();
}

void UnloadTerminal()
{
    if (frmTerminal* f = instance()) {
        f->close();
        delete f; // the text goes with it, at once
    }
    instance() = nullptr;
}
