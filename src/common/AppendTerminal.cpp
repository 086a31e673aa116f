#include "common/AppendTerminal.h"

#include <utility>

#include "common/TextBox.h"

namespace {
std::function<TextBox&()>& provider()
{
    static std::function<TextBox&()> p;
    return p;
}

TextBox& terminalBox()
{
    static TextBox detached;
    return provider() ? provider()() : detached;
}
} // namespace

void SetTerminalBoxProvider(std::function<TextBox&()> p)
{
    provider() = std::move(p);
}

void TrimTranscriptBefore(TextBox& box)
{
    if (box.length() >= kTranscriptLimit) box.setText(box.text().mid(kTranscriptCutStep));
}

qsizetype TranscriptOverflowCut(qsizetype boxLength, qsizetype textLength)
{
    const qsizetype over = boxLength + textLength - kTranscriptLimit;
    if (over <= 0) return 0;
    return (over + kTranscriptCutStep - 1) / kTranscriptCutStep * kTranscriptCutStep;
}

void AppendTerminal(TextBox& box, QString& text)
{
    TrimTranscriptBefore(box);
    // Backspaces, in one pass: each takes the character before it, and one at
    // the very front of the text selects the box's last character, which the
    // text then replaces.
    int replace = 0; // characters at the end of the box selected for replacement
    if (text.contains(QChar(8))) {
        QString kept(text.size(), Qt::Uninitialized);
        QChar* const first = kept.data();
        QChar* w = first;
        for (QChar c : std::as_const(text)) {
            if (c.unicode() != 8) *w++ = c;
            else if (w > first) --w;
            else replace = box.length() > 0 ? 1 : 0;
        }
        kept.truncate(w - first);
        text = kept;
    }
    // Every line ends with one CR LF: line feeds go, each CR gets one.
    const qsizetype crs = text.count(QChar(13));
    if (crs > 0 || text.contains(QChar(10))) {
        QString out(text.size() + crs, Qt::Uninitialized);
        QChar* const first = out.data();
        QChar* w = first;
        for (QChar c : std::as_const(text)) {
            if (c.unicode() == 10) continue;
            *w++ = c;
            if (c.unicode() == 13) *w++ = QChar(10);
        }
        out.truncate(w - first);
        text = out;
    }

    // A piece that would take the box past its limit: the front goes by whole
    // steps until the rest fits, so that however large the pieces, the box
    // keeps its size and the newest text stays whole at its end.
    const int kept = box.length() - replace;
    if (const qsizetype cut = TranscriptOverflowCut(kept, text.size())) {
        box.setText(cut >= kept ? text.mid(cut - kept) : box.text().mid(cut, kept - cut) + text);
        return;
    }
    if (replace) box.replaceTail(replace, text);
    else box.append(text);
}

void AppendTerminal(const QString& text)
{
    QString t = text;
    AppendTerminal(terminalBox(), t);
}
