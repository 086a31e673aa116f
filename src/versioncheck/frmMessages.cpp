#include "versioncheck/frmMessages.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <exception>

#include "common/Ansi.h"
#include "common/ui/Twips.h"
#include "platform/MessageBox.h"

namespace {
// The service's text as readable text: its bytes are Windows-1252, and its
// lines may end in CR LF, CR or LF.
QString displayText(const QString& message)
{
    QString text = message;
    bool bytes = true;
    for (const QChar c : text)
        if (c.unicode() > 0xFF) bytes = false;
    if (bytes) text = ansi::Decode(text.toLatin1());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

frmMessages::frmMessages()
{
    setObjectName(QStringLiteral("frmMessages"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Messages from Velmora Software"));
    resize(TwipsToPixels(8400), TwipsToPixels(4800));
    txtMessages = new QPlainTextEdit(this);
    txtMessages->setObjectName(QStringLiteral("txtMessages"));
    txtMessages->setReadOnly(true);
    txtMessages->setTabChangesFocus(true);
    txtMessages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Courier New where it is installed, else the desktop's fixed-pitch font.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Courier New"), font.family()});
    txtMessages->setFont(font);
    const int margin = TwipsToPixels(120);
    txtMessages->setGeometry(margin, margin, width() - 2 * margin, height() - 2 * margin);
}

frmMessages::~frmMessages() = default;

void frmMessages::Form_Load()
{
    try {
        m_resize = std::make_unique<CResize>();
        m_resize->Stretch(this, txtMessages, 2000, 1000);
        txtMessages->setPlainText(displayText(m_Message));
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("frmMessages:Form_Load:5"), vbOKOnly);
    }
}

void frmMessages::showEvent(QShowEvent* e)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QWidget::showEvent(e);
}

void frmMessages::closeEvent(QCloseEvent* e)
{
    m_resize.reset();
    Q_EMIT Unload();
    e->accept();
}
