/*
 * Fetches a security's quote page and turns it into the values of a Quote. GetQuote builds the
 * address with RequestAddress, which hands it to the HTTP client and reads the host and path back.
 * It fetches the page, removes superscript and subscript tags and "&nbsp;", passes the page
 * through the client's Strip_HTML and gives the text to FillQuote. FillQuote reads labelled values
 * for the service in row 11 of g_QuoteServices. For every other service it calls FindKey and
 * PickCell once per value. Rows 5, 8 and 9 also get a sign added to the change.
 */
#include "model/Qserver.h"

#include <QUrl>

#include "HTTP/ICHTTP.h"
#include "common/NumText.h"
#include "model/Quote.h"
#include "model/TextHelpers.h"
#include "model/UpdateSettings.h"

namespace {
const QString kNotOffered = QStringLiteral("n/a");
const QString kNotFound = QStringLiteral("???");
} // namespace

QString Qserver::FindKey(const QString& Key, qint16 Offset, const QString& Page) const
{
    return PickCell(Key, Offset, Page, Page);
}

QString Qserver::PickCell(const QString& Key, qint16 Offset, const QString& Page, const QString& SearchText)
{
    // Offset -1 returns "n/a" before any search, so a value that is not offered reads "n/a" even
    // on an empty page.
    if (Offset == -1) return kNotOffered;
    // An empty key stands at the first character of a page that has one.
    if (SearchText.isEmpty()) return kNotFound;
    // The position found in SearchText is used as a position in Page, which is why the two texts
    // must have the same length.
    const qsizetype p = IndexOfText(SearchText, Key);
    if (p < 0) return kNotFound;

    if (Offset == 0) {
        // The word after the first blank at or after the key (a blank inside
        // the key counts); it ends at the next blank only, TABs included.
        const qsizetype j = Page.indexOf(QLatin1Char(' '), p);
        if (j < 0) return kNotFound;
        qsizetype a = j + 1;
        while (a < Page.size() && Page.at(a) == QLatin1Char(' ')) ++a;
        const qsizetype b = Page.indexOf(QLatin1Char(' '), a);
        if (b < 0) return kNotFound;
        return Page.mid(a, b - a);
    }

    // The n-th cell counted from the key's first character; an offset below
    // -1 runs out of TABs.
    qsizetype q = p;
    // Offset n skips n TABs, starting at the key. Example: "\tLast\t12.5\t0.3" with key "Last"
    // (p=1) and Offset 1 finds t=5, so q=6, e=10 and the value is "12.5".
    for (int n = 0; Offset < 0 || n < Offset; ++n) {
        const qsizetype t = Page.indexOf(QLatin1Char('\t'), q);
        if (t < 0) return kNotFound;
        q = t + 1;
    }
    const qsizetype e = Page.indexOf(QLatin1Char('\t'), q);
    // The last cell has no TAB after it and runs to the end of the page.
    return e >= 0 ? Page.mid(q, e - q) : Page.mid(q);
}

QString Qserver::EncodedTicker(const QString& ticker)
{
    static const QString kPlus = QStringLiteral("%2b");
    // Only the text after "%2b" is encoded. Encoding the whole ticker would turn the '%' into
    // "%25" and give "%252b".
    if (ticker.startsWith(kPlus, Qt::CaseInsensitive))
        return ticker.left(kPlus.size()) + QString::fromLatin1(QUrl::toPercentEncoding(ticker.mid(kPlus.size())));
    return QString::fromLatin1(QUrl::toPercentEncoding(ticker));
}

namespace {

// Whether the page holds a superscript or subscript tag at all: all four share
// "su", so one scan tells, and most pages hold none of them.
bool HasScriptTags(const QString& page)
{
    static const QString kSu = QStringLiteral("su");
    const QStringView v(page);
    for (qsizetype at = IndexOfNoCase(page, kSu); at >= 0; at = IndexOfNoCase(page, kSu, at + 1)) {
        for (const char* tag : {"<sup>", "<sub>", "</sup>", "</sub>"}) {
            const QLatin1StringView t(tag);
            // The tag's first character lies before "su": for "<sup>" (size 5) start is at-1, and
            // for "</sup>" (size 6) start is at-2.
            const qsizetype start = at - (t.size() - 4); // "su" is followed by "p>" or "b>"
            if (start >= 0 && v.mid(start, t.size()).compare(t, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

// Whether name is the name of that row of the quote-service table (an empty
// name is no service's).
bool isService(const QString& name, int row)
{
    return !name.isEmpty() && name == g_QuoteServices[static_cast<std::size_t>(row)].Name;
}

// Whether a value text holds a price: a number, possibly signed, with
// thousands separators or a fraction. "???", "n/a" and "" are none.
bool holdsPrice(const QString& text)
{
    QString t = TrimBlanks(text);
    t.remove(QLatin1Char(','));
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) ++i;
    if (i < t.size() && t.at(i) == QLatin1Char('.')) ++i;
    return i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128;
}

QString formattedPrice(const QString& text, qint16 digits)
{
    QString t = text;
    // When the value overflows, "0" is formatted in its place, so one bad value does not fail the
    // whole quote.
    try {
        return FormatPrice(t, digits);
    } catch (const PriceOverflowError&) {
        QString zero = QStringLiteral("0");
        return FormatPrice(zero, digits);
    }
}

} // namespace

QString Qserver::RequestAddress(ICHTTP* http) const
{
    // RemotePath and HostName are read from the client after setURL, so they are taken from this
    // address.
    const QString address = URL + EncodedTicker(Ticker);
    http->setURL(address);
    if (Username.isEmpty()) return address;

    const QString path = http->RemotePath();
    const QString host = http->HostName();
    // The scheme and port as URL writes them; the client's host name has no port.
    const qsizetype sep = address.indexOf(QLatin1String("://"));
    const QString scheme = sep > 0 ? address.left(sep) : QStringLiteral("HTTP");
    QString authority = sep > 0 ? address.mid(sep + 3) : address;
    qsizetype end = authority.size();
    for (const char c : {'/', '?', '#'}) {
        const qsizetype i = authority.indexOf(QLatin1Char(c));
        if (i >= 0 && i < end) end = i;
    }
    authority.truncate(end);
    authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    QString port;
    const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
    // A colon followed by ']' belongs to an IPv6 literal, not to a port.
    if (colon >= 0 && !authority.mid(colon).contains(QLatin1Char(']'))) port = authority.mid(colon);

    // A host name holding ':' is an IPv6 address and is put back in brackets.
    return scheme + QStringLiteral("://") + QString::fromLatin1(QUrl::toPercentEncoding(Username)) +
           QLatin1Char(':') + QString::fromLatin1(QUrl::toPercentEncoding(Password)) + QLatin1Char('@') +
           (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host) + port + path;
}

bool Qserver::GetQuote(Quote& quote, ICHTTP* http)
{
    if (!http) return false;
    QString address = RequestAddress(http);
    QString page = http->GetURLData(address);
    if (page.isEmpty()) return false;

    // The four full removals run only when HasScriptTags finds a tag, which is the rare case.
    if (HasScriptTags(page))
        for (const char* tag : {"<sup>", "</sup>", "<sub>", "</sub>"}) page = RemoveAll(page, QString::fromLatin1(tag));
    // Turning "&nbsp;" into a blank lets the offset-0 word search treat it as a separator.
    page = ReplaceAll(page, QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return FillQuote(quote, http->Strip_HTML(page));
}

bool Qserver::FillQuote(Quote& q, const QString& PageText) const
{
    // Tabs are removed so that each value is the text between its label and the next label, for
    // example Bid between "Bid:" and "Ask:".
    if (isService(ServerName, 11)) {
        const QString text = RemoveAll(PageText, QStringLiteral("\t"));
        auto between = [&text](const char* start, const char* end) {
            return ExtractBetween(QString::fromLatin1(start), QString::fromLatin1(end), text);
        };
        const QString last = between("LAST:", "CHANGE:");
        // The last price is checked before any setter runs, so the quote is left untouched on
        // failure.
        if (!holdsPrice(last)) return false;

        const qint16 digits = q.Digits();
        auto price = [&](const char* start, const char* end) { return formattedPrice(between(start, end), digits); };
        q.setName(TrimBlanks(between("Name:", "Earnings")));
        q.setLast(formattedPrice(last, digits));
        q.setBid(price("Bid:", "Ask:"));
        q.setAsk(price("Ask:", "LAST:"));
        // The volume ends at "High:" for security type 0 and at "Open Interest:" for other types.
        q.setVolume(TrimBlanks(between("Volume:", q.SecurityType() == 0 ? "High:" : "Open Interest:")));
        q.setDayHigh(price("High:", "Low:"));
        q.setDayLow(price("Low:", "Bid:"));
        q.setOpenPrice(price("Open:", "Volume:"));
        q.setChange(price("CHANGE:", "Market"));
        q.setPE(price("P/E Ratio:", "Dividend:"));
        q.setEPS(price("Earnings (12 mo.):", "P/E Ratio:"));
        q.setUpdate(TrimBlanks(between("Date & Time:", "Open:")));
        q.setOpenInterest(TrimBlanks(between("Open Interest:", "Est. Volume:")));
        // This page does not give these four values, so they are set to "n/a".
        const QString notOffered = kNotOffered;
        q.setPercentChg(notOffered);
        q.setPreviousClose(notOffered);
        q.setYearHigh(notOffered);
        q.setYearLow(notOffered);
        return true;
    }

    // Last is checked first, so that a page without a price leaves the quote untouched.
    const QString last = FindKey(LastKey, LastOffset, PageText);
    if (!holdsPrice(last)) return false;

    q.setName(FindKey(NameKey, NameOffset, PageText));
    q.setLast(last);
    q.setBid(FindKey(BidKey, BidOffset, PageText));
    q.setAsk(FindKey(AskKey, AskOffset, PageText));
    q.setVolume(FindKey(VolumeKey, VolumeOffset, PageText));
    q.setOpenPrice(FindKey(OpenKey, OpenOffset, PageText));
    q.setPreviousClose(FindKey(PreviousKey, PreviousOffset, PageText));

    const QString change = FindKey(ChangeKey, ChangeOffset, PageText);
    // A change the service does not offer is computed by the quote's Calc_PriceChg once the prices
    // above are in the quote.
    q.setChange(change == kNotOffered ? num::SingleToText(q.Calc_PriceChg()) : change);

    const QString percent = FindKey(PercentChgKey, PercentChgOffset, PageText);
    if (percent != kNotOffered)
        q.setPercentChg(percent);
    else if (q.PreviousClose() != kNotOffered)
        q.setPercentChg(num::FormatSingle(q.Calc_PricePercentChg(), QStringLiteral("###0.0")));
    else
        q.setPercentChg(kNotOffered);

    // Services that give the change without its sign. A change already
    // negative is not signed twice.
    bool falling = false;
    // Row 8 counts as falling when the last price is below the open. Rows 5 and 9 count as falling
    // when the percent change is negative. Example: Change "0.25" with PercentChg "-1.2" on row 5
    // becomes "-0.25".
    if (isService(ServerName, 8))
        falling = num::Val(q.Last()) < num::Val(q.OpenPrice());
    else if (isService(ServerName, 5) || isService(ServerName, 9))
        falling = num::Val(q.PercentChg()) < 0.0;
    if (falling && !q.Change().startsWith(QLatin1Char('-'))) q.setChange(QStringLiteral("-") + q.Change());

    q.setDayHigh(FindKey(DayHighKey, DayHighOffset, PageText));
    q.setDayLow(FindKey(DayLowKey, DayLowOffset, PageText));
    q.setYearHigh(FindKey(YearHighKey, YearHighOffset, PageText));
    q.setYearLow(FindKey(YearLowKey, YearLowOffset, PageText));
    q.setEPS(FindKey(EPSKey, EPSOffset, PageText));
    q.setPE(FindKey(PEKey, PEOffset, PageText));
    q.setOpenInterest(FindKey(InterestKey, InterestOffset, PageText));
    q.setUpdate(FindKey(UpdateKey, UpdateOffset, PageText));
    return true;
}
