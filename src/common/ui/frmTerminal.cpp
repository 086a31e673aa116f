#include "common/ui/frmTerminal.h"

#include <QCloseEvent>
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

frmTerminal::frmTerminal()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(config().caption);
    resize(TwipsToPixels(7200), TwipsToPixels(4800));
    Term = new QPlainTextEdit(this);
    Term->setObjectName("Term");
    Term->setReadOnly(true);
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
    if (config().closeClearsShowFlag) g_bShowTerminal = false;
    e->accept();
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
