/*
 * Mirrors a TextBox into a QPlainTextEdit. The box calls textReset or textAppended, which
 * normalise line breaks, write to the edit and scroll to the end.
 */
#include "common/ui/TextBoxView.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {
QString forDisplay(QString s)
{
    // CRLF must go first; if lone CRs were replaced first, each pair would become two line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
} // namespace

TextBoxView::TextBoxView(TextBox& box, QPlainTextEdit* edit) : m_box(box)
{
    attach(edit);
}

TextBoxView::~TextBoxView()
{
    // The view is cleared only while it is still this one, so a view attached later keeps working.
    if (m_box.view() == this) m_box.setView(nullptr);
}

void TextBoxView::attach(QPlainTextEdit* edit)
{
    m_edit = edit;
    if (edit) m_box.setView(this);
    else if (m_box.view() == this) m_box.setView(nullptr);
}

QPlainTextEdit* TextBoxView::edit() const
{
    return m_edit.data();
}

void TextBoxView::textReset(const QString& text)
{
    if (!m_edit) return;
    m_edit->setPlainText(forDisplay(text));
    scrollToEnd();
}

void TextBoxView::textAppended(const QString& added)
{
    if (!m_edit) return;
    QTextCursor c(m_edit->document());
    c.movePosition(QTextCursor::End);
    c.insertText(forDisplay(added));
    scrollToEnd();
}

void TextBoxView::scrollToEnd()
{
    m_edit->moveCursor(QTextCursor::End);
    if (auto* sb = m_edit->verticalScrollBar()) sb->setValue(sb->maximum());
}
