/*
 * Keeps the text and tells the attached view of each change. The view is sent only the added text
 * when that is enough, and the whole text otherwise.
 */
#include "common/TextBox.h"

void TextBox::setView(View* view)
{
    m_view = view;
    if (m_view) m_view->textReset(m_text);
}

void TextBox::setText(const QString& text)
{
    m_text = text;
    if (m_view) m_view->textReset(m_text);
}

void TextBox::append(const QString& text)
{
    // A CR LF split over two writes shows correctly only when redrawn whole.
    const bool clean = !(m_text.endsWith('\r') && text.startsWith('\n'));
    m_text += text;
    if (!m_view) return;
    if (clean) m_view->textAppended(text);
    else m_view->textReset(m_text);
}

void TextBox::replaceTail(int n, const QString& text)
{
    // n is clamped to the range 0 to length, so a too-large n replaces the whole text.
    if (n < 0) n = 0;
    if (n > m_text.size()) n = m_text.size();
    m_text.chop(n);
    m_text += text;
    if (m_view) m_view->textReset(m_text);
}
