#pragma once
// One headline web page and how to read it: the headline table is found by a
// start key, and each row is RowOffset cells long with the date, time,
// source and headline at fixed cell offsets within the row. GetNews fetches
// the page for Ticker and adds the headlines not yet stored.
//
// A new description has every number 0 and every text empty; the members
// marked "stored only" are kept and read by nothing.
#include <QString>
#include <QtGlobal>

class NewsStories;
class ICHTTP;

class NewsServer {
public:
    qint16 WeekDayOffset = 0;   // weekday cell of a row (read, not used)
    qint16 DayOffset = 0;       // day-of-month cell; below 1: the date is one cell at DateOffset
    qint16 MonthOffset = 0;     // month-name cell
    QString MonthKey, WeekDayKey, DayKey;  // stored only
    qint16 TableStartIndex = 0; // cell offset of the first row from the table start key
    QString TableStartKey;      // in capitals; matches the page in any letter case
    qint16 RowOffset = 0;       // cells per headline row
    QString PostData;           // stored only
    qint16 DateOffset = 0;      // whole-date cell, used when DayOffset is below 1
    QString DateKey;            // stored only
    qint16 TimeOffset = 0;      // time cell, read only when above 0
    QString TimeKey;            // stored only
    qint16 NewsSourceOffset = 0;  // source cell, read only when above 0
    QString NewsSourceKey;      // stored only
    qint16 NewsLineOffset = 0;  // headline cell
    QString NewsLineKey;        // stored only
    QString ServerName;         // stored only
    QString Ticker;             // appended to URL for the request
    QString URL;                // address prefix of the headline page

    // The outside quote site's headline page as the headline run reads it:
    // table "RECENT NEWS", seven cells a row, weekday, month and day in cells
    // 2, 3 and 4, the headline in cell 6, no time and no source.
    void SetBuiltInDescription(const QString& url);

    // The cell picking of the quote pages, with Key searched in an upper-cased
    // copy of Page and the value taken from Page unchanged.
    QString FindKey(const QString& Key, qint16 Offset, const QString& Page) const;

    // Fetches URL followed by Ticker (percent-encoded) through http and adds every dated
    // headline row of the page not yet in Store (same headline text, any
    // ticker). True when at least one row carried a date; false for an empty
    // page. Errors raised inside reach the caller as RuntimeError with the source
    // "NewsServer::GetNews:"; headlines added before stay.
    // The caller that owns the window shows the busy pointer for the fetch.
    bool GetNews(NewsStories& Store, ICHTTP* http);

    // The part of GetNews after the fetch, on the page's TAB-separated text.
    bool ReadHeadlines(NewsStories& Store, const QString& PageText) const;
};
