#include "HTTP/PageText.h"

#include <algorithm>

QString RemoveControlChars(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u != 13 && u != 9 && u != 10) out += c;
    }
    return out;
}

QString StripTags(const QString& buffer, bool withTabs)
{
    const QStringView b(buffer);
    const qsizetype s = b.indexOf(u'<');
    qsizetype g;
    if (s >= 1) {
        g = b.indexOf(u'>', s);
        if (g < 0) return buffer.left(s);
    } else {
        g = b.indexOf(u'>');
        if (g < 0) return buffer;
    }
    // One pass, written straight into the result: the text before the first
    // tag as it is, then every run between a ">" and the next "<" without its
    // CR, TAB and LF. A run and its TAB take no more room than the run and the
    // ">" and "<" around it, so the result is never longer than the page.
    const QChar* d = buffer.constData();
    QString result(buffer.size(), Qt::Uninitialized);
    QChar* const first = result.data();
    QChar* w = first;
    if (s >= 1) {
        std::copy(d, d + s, w);
        w += s;
    }
    // Plain loops over the characters: a page holds thousands of tags, and a
    // search call per tag costs more than looking at the characters.
    const qsizetype n = buffer.size();
    qsizetype i = g + 1;
    for (;;) {
        QChar* const pieceStart = withTabs ? w + 1 : w;
        QChar* p = pieceStart;
        for (; i < n && d[i].unicode() != u'<'; ++i) {
            // Written always, kept unless CR, TAB or LF (no branch to mispredict).
            const char16_t u = d[i].unicode();
            *p = d[i];
            p += (u != 13) & (u != 9) & (u != 10);
        }
        if (i >= n) break; // the text after the last tag is not the page's
        if (p != pieceStart) {
            if (withTabs) *w = QChar(9);
            w = p;
        }
        while (i < n && d[i].unicode() != u'>') ++i;
        if (i >= n) break;
        ++i;
    }
    result.truncate(w - first);
    return result;
}

qsizetype FindHeaderLine(const QString& header, QStringView name, qsizetype from)
{
    if (name.isEmpty()) return -1;
    for (qsizetype pos = header.indexOf(name, from, Qt::CaseInsensitive); pos >= 0;
         pos = header.indexOf(name, pos + 1, Qt::CaseInsensitive)) {
        if (pos == 0 || header.at(pos - 1) == QChar(10) || header.at(pos - 1) == QChar(13)) return pos;
    }
    return -1;
}

QString GetHeaderField(const QString& key, const QString& header)
{
    const qsizetype pos = FindHeaderLine(header, key);
    if (pos < 0) return QString();
    const qsizetype from = pos + key.size();
    const qsizetype cr = header.indexOf(QChar(13), from);
    return cr < 0 ? header.mid(from) : header.mid(from, cr - from);
}

QString LastModifiedDateOf(const QString& header)
{
    const QString value = GetHeaderField(QStringLiteral("Last-Modified:"), header);
    const qsizetype gmt = value.indexOf(QLatin1String("GMT"));
    if (gmt < 0) return QString();
    const QString rest = value.left(gmt);
    const qsizetype comma = rest.indexOf(',');
    return comma < 0 ? rest : rest.mid(comma + 1);
}

QString RemoveStringBetween(const QString& sStart, const QString& sEnd, const QString& sText,
                            std::optional<bool> bExclusive, std::optional<bool> bRemoveAll)
{
    const bool exclusive = bExclusive.value_or(false);
    const bool all = bRemoveAll.value_or(false) && !sStart.isEmpty();
    QString text = sText;
    qsizetype from = 0;
    for (bool first = true;; first = false) {
        const qsizetype a = sStart.isEmpty() ? 1 : text.indexOf(sStart, from);
        if (a < 0) return text;
        const qsizetype e = text.indexOf(sEnd, a + sStart.size());
        if (e < 0) return first ? QString() : text;
        if (exclusive) {
            text = text.left(a + sStart.size()) + text.mid(e);
            from = a + sStart.size() + sEnd.size();
        } else {
            text = text.left(a) + text.mid(e + sEnd.size());
            from = a;
        }
        if (!all) return text;
    }
}
