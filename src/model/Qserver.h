#pragma once
// A quote page definition: which address to request for a ticker and, for
// every value of a quote, the text on the page that marks it (the key) and
// where the value stands from there (the offset).
//
// Offsets: -1 the page does not give the value ("n/a"); 0 the word after the
// first blank at or after the key; n >= 1 the n-th TAB-separated cell counted
// from the key. Keys are matched exactly, with case.
//
// The values are plain read/write properties. A new definition has empty
// texts and offsets 0.
#include <QString>
#include <QtGlobal>

class Quote;
class ICHTTP;

class Qserver {
public:
    // The value text that (Key, Offset) selects in a page text whose cells are
    // each preceded by a TAB: "n/a" for offset -1, "???" when the key or the
    // cell is not there. The value comes back exactly as the page holds it.
    QString FindKey(const QString& Key, qint16 Offset, const QString& Page) const;

    // The cell picking of FindKey with the key searched in SearchText, a copy
    // of Page of the same length (an upper-cased one, say), and the value
    // taken from Page.
    static QString PickCell(const QString& Key, qint16 Offset, const QString& Page, const QString& SearchText);

    // Fetches the quote page of Ticker through http and fills the quote from
    // it. Set Ticker and ServerName first, and the quote's limits, flags and
    // Digits. False (the quote untouched) when the page came back empty or
    // gave no last price. The caller that owns the window shows the busy
    // pointer for the fetch (common/ui/BusyPointer.h).
    bool GetQuote(Quote& quote, ICHTTP* http);

    // The ticker as it goes into an address: every character but letters,
    // digits and "-._~" percent-encoded; the "%2b" that marks some option
    // tickers is already encoded and stays.
    static QString EncodedTicker(const QString& ticker);

    // The address GetQuote requests: URL followed by the ticker, percent-encoded
    // (a leading "%2b" stays as it is). With a Username the login goes in
    // front of the host, user name and password percent-encoded, the scheme
    // and port of URL kept.
    QString RequestAddress(ICHTTP* http) const;

    // Fills the quote from a page's TAB-separated text, by keys and offsets or
    // (for the fixed-label service) by labels. False, with the quote
    // untouched, when the page gives no last price.
    bool FillQuote(Quote& quote, const QString& PageText) const;


    QString Password;   // login of the service; stock definitions only
    QString Username;   // when not empty the login goes into the request address
    qint16 PreviousOffset = 0;
    QString PreviousKey;
    qint16 InterestOffset = 0;
    QString InterestKey;
    qint16 OpenOffset = 0;
    QString OpenKey;
    qint16 NameOffset = 0;
    QString NameKey;
    qint16 YearLowOffset = 0;
    QString YearLowKey;
    qint16 YearHighOffset = 0;
    QString YearHighKey;
    qint16 UpdateOffset = 0;
    QString UpdateKey;
    qint16 DayLowOffset = 0;
    QString DayLowKey;
    QString EPSKey;
    qint16 EPSOffset = 0;
    QString PEKey;
    qint16 PEOffset = 0;
    qint16 DayHighOffset = 0;
    QString DayHighKey;
    QString ServerName;  // the quote service's name; key in its collection
    qint16 AskOffset = 0;
    QString AskKey;
    qint16 BidOffset = 0;
    QString BidKey;
    qint16 PercentChgOffset = 0;
    QString PercentChgKey;
    qint16 ChangeOffset = 0;
    QString ChangeKey;
    qint16 VolumeOffset = 0;
    QString VolumeKey;
    qint16 LastOffset = 0;
    QString LastKey;
    QString Ticker;      // set by the caller before each quote request
    QString URL;         // request address prefix; the ticker is appended
};
