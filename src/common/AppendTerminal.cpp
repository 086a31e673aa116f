#include "common/AppendTerminal.h"

#include <algorithm>
#include <bit>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

QString FixLineEnds(const QString& text)
{
    const QChar cr(13), lf(10);
    const qsizetype n = text.size();
    const QChar* in = text.constData();
    // First every CR without an LF after it gets one (a leading LF then a CR
    // in front) ...
    QString r(2 * n + 1, Qt::Uninitialized);
    QChar* w = r.data();
    for (qsizetype i = 0; i < n; ++i) {
        *w++ = in[i];
        if (in[i] == cr && (i + 1 >= n || in[i + 1] != lf)) *w++ = lf;
    }
    r.truncate(w - r.constData());
    if (r.startsWith(lf)) r.prepend(cr);
    // ... then every LF from the third character on without a CR before it.
    const qsizetype m = r.size();
    const QChar* p = r.constData();
    QString out(2 * m, Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < m; ++i) {
        if (p[i] == lf && i >= 2 && p[i - 1] != cr) *o++ = cr;
        *o++ = p[i];
    }
    out.truncate(o - out.constData());
    return out;
}

namespace {
// The first CR or LF at or after i (n when there is none).
qsizetype nextLineEnd(const char16_t* u, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    const __m128i vCr = _mm_set1_epi16(13), vLf = _mm_set1_epi16(10);
    for (; i + 8 <= n; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(x, vCr), _mm_cmpeq_epi16(x, vLf)));
        if (mask) return i + std::countr_zero(static_cast<unsigned>(mask)) / 2;
    }
#endif
    while (i < n && u[i] != 13 && u[i] != 10) ++i;
    return i;
}

// How many characters raw character i of a received piece becomes in the
// traffic window, once FixLineEnds has made its line ends and AppendTerminal
// has written it (a piece without backspaces): a CR becomes CR LF; an LF
// becomes CR LF, except after a CR (the pair is one line end) and as the
// second character after anything but an LF (which FixLineEnds leaves alone
// and AppendTerminal drops).
inline int echoWidth(const QChar* d, qsizetype i)
{
    const char16_t c = d[i].unicode();
    if (c == 13) return 2;
    if (c != 10) return 1;
    if (i == 0) return 2;
    if (d[i - 1].unicode() == 13) return 0;
    if (i == 1 && d[0].unicode() != 10) return 0;
    return 2;
}
} // namespace

void EchoTerminal(TextBox& box, const QString& data)
{
    // The same text as AppendTerminal(box, FixLineEnds(data) + CR LF), made
    // in one pass and only as far as it stays in the box: a page many times
    // the size of the transcript costs no more than its length to look at.
    const QChar* d = data.constData();
    const char16_t* u = reinterpret_cast<const char16_t*>(data.utf16());
    const qsizetype n = data.size();
    // The echoed length, counted in one tight pass: a CR LF pair stays two
    // characters, a lone CR or LF becomes CR LF, and the LF of a piece's
    // second character after anything but an LF goes. The same pass looks
    // for backspaces, which take the slow road.
    qsizetype lineEnds = n > 0 && (u[0] == 13 || u[0] == 10), pairs = 0;
    bool backspace = n > 0 && u[0] == 8;
    qsizetype i = 1;
#ifdef __SSE2__
    // Sixteen characters at a time, each narrowed to a byte (beyond 255 it
    // becomes 255, which is none of CR, LF or BS); each byte lane counts its
    // matches (a match compares as -1) in blocks short enough for bytes.
    const __m128i vCr = _mm_set1_epi8(13), vLf = _mm_set1_epi8(10), vBs = _mm_set1_epi8(8);
    const __m128i zero = _mm_setzero_si128();
    __m128i crBefore = n > 0 && u[0] == 13 ? _mm_slli_si128(_mm_cvtsi32_si128(0xFF), 15) : zero;
    __m128i bsSeen = zero;
    auto sum = [&zero](__m128i counts) {
        const __m128i s = _mm_sad_epu8(_mm_sub_epi8(zero, counts), zero);
        return static_cast<qsizetype>(_mm_cvtsi128_si32(s) + _mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    };
    while (i + 16 <= n) {
        __m128i endCount = zero, pairCount = zero;
        for (int block = 0; block < 255 && i + 16 <= n; ++block, i += 16) {
            const __m128i x = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i + 8)));
            const __m128i cr = _mm_cmpeq_epi8(x, vCr), lf = _mm_cmpeq_epi8(x, vLf);
            // Whether the character before each one is a CR.
            const __m128i crPrevious = _mm_or_si128(_mm_slli_si128(cr, 1), _mm_srli_si128(crBefore, 15));
            crBefore = cr;
            endCount = _mm_add_epi8(endCount, _mm_or_si128(cr, lf));
            pairCount = _mm_add_epi8(pairCount, _mm_and_si128(lf, crPrevious));
            bsSeen = _mm_or_si128(bsSeen, _mm_cmpeq_epi8(x, vBs));
        }
        lineEnds += sum(endCount);
        pairs += sum(pairCount);
    }
    backspace = backspace || _mm_movemask_epi8(bsSeen) != 0;
#endif
    for (; i < n; ++i) {
        const bool lf = u[i] == 10;
        lineEnds += lf | (u[i] == 13);
        pairs += lf & (u[i - 1] == 13);
        backspace = backspace || u[i] == 8;
    }
    if (backspace) {
        QString text = FixLineEnds(data) + QStringLiteral("\r\n");
        AppendTerminal(box, text);
        return;
    }
    TrimTranscriptBefore(box);
    qsizetype total = 2 + n + lineEnds - 2 * pairs; // with the closing CR LF
    if (n >= 2 && u[1] == 10 && u[0] != 13 && u[0] != 10) total -= 2;

    const qsizetype kept = box.length();
    const qsizetype cut = TranscriptOverflowCut(kept, total);
    const qsizetype skip = cut > kept ? cut - kept : 0; // leading characters of the new text that go
    // Only the characters that stay are looked at: from the end back to the
    // first one that keeps at least part of its echo.
    const qsizetype keep = total - skip - 2; // echoed characters of the piece that stay
    qsizetype from = n;
    qsizetype width = 0;
#ifdef __SSE2__
    // Eight characters at a time while a whole group fits (widths are never
    // negative, so a group fits when its sum does); the first two characters
    // of the piece have rules of their own and are left to the loop below.
    const __m128i wideCr = _mm_set1_epi16(13), wideLf = _mm_set1_epi16(10);
    while (from - 8 >= 2) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + from - 8));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + from - 9));
        const __m128i cr = _mm_cmpeq_epi16(x, wideCr), lf = _mm_cmpeq_epi16(x, wideLf);
        const unsigned crMask = static_cast<unsigned>(_mm_movemask_epi8(cr));
        const unsigned lfMask = static_cast<unsigned>(_mm_movemask_epi8(lf));
        const unsigned pairMask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(lf, _mm_cmpeq_epi16(before, wideCr))));
        // Two mask bits per character: a CR or LF adds one, an LF after a
        // CR takes two. Line ends are few, so their bits are counted one by one.
        qsizetype lineEndBits = 0, pairBits = 0;
        for (unsigned m = crMask | lfMask; m; m &= m - 1) ++lineEndBits;
        for (unsigned m = pairMask; m; m &= m - 1) ++pairBits;
        const qsizetype group = 8 + lineEndBits / 2 - pairBits;
        if (width + group > keep) break;
        width += group;
        from -= 8;
    }
#endif
    while (from > 0 && width + echoWidth(d, from - 1) <= keep) width += echoWidth(d, --from);
    QString out(total - skip, Qt::Uninitialized);
    QChar* w = out.data();
    // A line end cut in two keeps its LF.
    if (width < keep) *w++ = QChar(10);
    while (from < n) {
        // The characters up to the next line end go as they are.
        const qsizetype end = nextLineEnd(u, from, n);
        std::copy(d + from, d + end, w);
        w += end - from;
        if (end >= n) break;
        if (echoWidth(d, end) == 2) {
            *w++ = QChar(13);
            *w++ = QChar(10);
        }
        from = end + 1;
    }
    *w++ = QChar(13);
    *w++ = QChar(10);
    out.truncate(w - out.constData());

    if (cut == 0) box.append(out);
    else if (cut >= kept) box.setText(out);
    else box.setText(box.text().mid(cut) + out);
}
