#include "common/TextBox.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {
QString forDisplay(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
} // namespace

TextBox::TextBox(QPlainTextEdit* view)
{
    attach(view);
}

void TextBox::attach(QPlainTextEdit* view)
{
    m_view = view;
    refresh(false, QString());
}

void TextBox::setText(const QString& text)
{
    m_text = text;
    refresh(false, QString());
}

void TextBox::append(const QString& text)
{
    // A CR LF split over two writes shows correctly only when redrawn whole.
    const bool clean = !(m_text.endsWith('\r') && text.startsWith('\n'));
    m_text += text;
    refresh(clean, text);
}

void TextBox::replaceTail(int n, const QString& text)
{
    if (n < 0) n = 0;
    if (n > m_text.size()) n = m_text.size();
    m_text.chop(n);
    m_text += text;
    refresh(false, QString());
}

void TextBox::refresh(bool appended, const QString& added)
{
    if (!m_view) return;
    if (appended) {
        QTextCursor c(m_view->document());
        c.movePosition(QTextCursor::End);
        c.insertText(forDisplay(added));
    } else {
        m_view->setPlainText(forDisplay(m_text));
    }
    m_view->moveCursor(QTextCursor::End);
    if (auto* sb = m_view->verticalScrollBar()) sb->setValue(sb->maximum());
}

QPlainTextEdit* TextBox::view() const
{
    return m_view.data();
}
