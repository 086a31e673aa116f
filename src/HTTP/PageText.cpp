#include "HTTP/PageText.h"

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
    QString result;
    const qsizetype s = buffer.indexOf('<');
    qsizetype g;
    if (s >= 1) {
        result = buffer.left(s);
        g = buffer.indexOf('>', s);
        if (g < 0) return result;
    } else {
        g = buffer.indexOf('>');
        if (g < 0) return buffer;
    }
    for (;;) {
        const qsizetype t = buffer.indexOf('<', g);
        if (t < 0) return result;
        const QString piece = RemoveControlChars(buffer.mid(g + 1, t - g - 1));
        if (!piece.isEmpty()) {
            if (withTabs) result += QChar(9);
            result += piece;
        }
        g = buffer.indexOf('>', t);
        if (g < 0) return result;
    }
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
