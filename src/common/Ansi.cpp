#include "common/Ansi.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ansi {

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to
// the C1 control with the same number so that every byte reads back as itself.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QChar CharOf(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) return QChar(kHigh[b - 0x80]);
    return QChar(b);
}

int ByteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}

QByteArray Encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        int b = ByteOf(c);
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

QString Decode(const QByteArray& bytes)
{
    // Latin-1 first (every byte its own character), then the 32 bytes where
    // Windows-1252 differs.
    QString out = QString::fromLatin1(bytes);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    QChar* c = nullptr;
    qsizetype i = 0;
#ifdef __SSE2__
    // Pages are mostly ASCII: sixteen bytes at a time up to the first one
    // with its high bit set.
    while (i + 16 <= n && !_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)))) i += 16;
#endif
    for (; i < n; ++i) {
        if (b[i] < 0x80 || b[i] > 0x9F) continue;
        if (!c) c = out.data();
        c[i] = QChar(kHigh[b[i] - 0x80]);
    }
    return out;
}

} // namespace ansi
