#pragma once
// Fixture quotes, headlines and mails for the viewer windows, shared by the
// viewer tests and the screenshots.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <QWidget>

#include "model/Global.h"
#include "model/News.h"
#include "model/NewsStories.h"
#include "model/Quotes.h"
#include "support/TextPrinters.h"

namespace viewerfixtures {

enum Alarm { High = 1, Low = 2, HighChg = 4, LowChg = 8, Vol = 16 };

struct QuoteRow {
    const char* ticker;
    const char* name;
    const char* volume;
    const char* last;
    const char* change;
    const char* percent;
    int alarms;
    bool news;
};

// A quote with every value of the detailed view filled in; the alarm flags
// are set as given (the values themselves set none: no limits).
inline std::shared_ptr<Quote> MakeQuote(const QuoteRow& r)
{
    auto q = std::make_shared<Quote>();
    q->setHighLimit(0);
    q->setLowLimit(0);
    q->setHighChgLimit(0);
    q->setLowChgLimit(0);
    q->setVolumeLimit(0);
    q->setTicker(QString::fromLatin1(r.ticker));
    q->setName(QString::fromLatin1(r.name));
    q->setVolume(QString::fromLatin1(r.volume));
    q->setLast(QString::fromLatin1(r.last));
    q->setChange(QString::fromLatin1(r.change));
    q->setPercentChg(QString::fromLatin1(r.percent));
    q->setBid(QStringLiteral("105.20"));
    q->setAsk(QStringLiteral("105.30"));
    q->setPreviousClose(QStringLiteral("104.00"));
    q->setOpenPrice(QStringLiteral("104.10"));
    q->setDayLow(QStringLiteral("103.90"));
    q->setDayHigh(QStringLiteral("106.00"));
    q->setEPS(QStringLiteral("6.11"));
    q->setPE(QStringLiteral("17.23"));
    q->setYearLow(QStringLiteral("88.00"));
    q->setYearHigh(QStringLiteral("131.00"));
    q->setOpenInterest(QStringLiteral("1520"));
    q->setUpdate(QStringLiteral("12/16/2026 4:01pm"));
    q->setHighAlarm(r.alarms & High);
    q->setLowAlarm(r.alarms & Low);
    q->setHighChgAlarm(r.alarms & HighChg);
    q->setLowChgAlarm(r.alarms & LowChg);
    q->setVolumeAlarm(r.alarms & Vol);
    q->setNews(r.news);
    return q;
}

inline void AddQuote(Quotes& quotes, const QuoteRow& r)
{
    quotes.Add(MakeQuote(r), QString::fromLatin1(r.ticker));
}

// Four stocks and two options of a day on the market.
inline void FillQuotes()
{
    g_StockQuotes.Clear();
    g_OptionQuotes.Clear();
    AddQuote(g_StockQuotes, {"IBM", "International Business Mach", "5,012,300", "105.25", "1.25", "1.20", High, true});
    AddQuote(g_StockQuotes, {"MSFT", "Microsoft Corp", "22,518,000", "88.13", "-0.75", "-0.84", Vol, false});
    AddQuote(g_StockQuotes, {"GHI", "Ghi Holdings", "120,400", "9.50", "-2.25", "-19.15", Low | LowChg, true});
    AddQuote(g_StockQuotes, {"XYZ", "Xyz Industries", "n/a", "n/a", "n/a", "n/a", 0, false});
    AddQuote(g_OptionQuotes, {"IBMAJ", "IBM", "1,200", "5.25", "0.50", "10.53", HighChg, true});
    AddQuote(g_OptionQuotes, {"MSQXU", "MSFT", "300", "1.13", "-0.13", "-10.32", 0, false});
}

// Headlines: three of today, two older.
inline void FillNews()
{
    g_StoredNews = std::make_unique<NewsStories>();
    struct {
        const char* ticker;
        const char* date;
        const char* line;
        bool today;
    } rows[] = {
        {"IBM", "12/16/26", "IBM wins a large services contract", true},
        {"MSFT", "12/16/26", "Microsoft readies an office suite update", true},
        {"GHI", "12/15/26", "Ghi Holdings shares slide on weak guidance", false},
        {"IBM", "01/05/26", "IBM names a new research chief", false},
        {"AAPL", "12/16/26", "Apple supplier raises its outlook", true},
    };
    for (const auto& r : rows) {
        auto story = std::make_shared<News>();
        story->setTicker(QString::fromLatin1(r.ticker));
        story->setsDate(QString::fromLatin1(r.date));
        story->setNewsLine(QString::fromLatin1(r.line));
        story->setbNew(r.today);
        g_StoredNews->Add(story);
    }
}

// Another window (the options dialog, say) comes to the front and change runs
// while it is there; then it closes. The window under test stays open behind it.
inline void WhileAnotherWindowIsInFront(const std::function<void()>& change)
{
    QWidget other;
    other.show();
    other.activateWindow();
    (void)QTest::qWaitForWindowActive(&other, 2000);
    change();
    other.close();
}

// Closes a viewer and lets it go, as the user's Close does.
inline void Unload(QWidget* w)
{
    if (!w) return;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Three messages, the first with a body of a few lines.
inline void FillMail()
{
    struct {
        const char* from;
        const char* date;
        const char* subject;
        const char* text;
    } rows[] = {
        {"Alice Smith <alice@example.com>", "Wed, 16 Dec 2026 09:12:44 -0500", "Lunch on Friday?",
         "Hi,\r\n\r\nAre we still on for lunch on Friday at noon?\r\n\r\nAlice\r\n"},
        {"broker@example.net", "Wed, 16 Dec 2026 10:40:02 -0500", "Your order was filled",
         "Bought 100 IBM at 105.25.\r\n"},
        {"Bob <bob@example.org>", "Wed, 16 Dec 2026 11:05:19 -0500", "Meeting notes",
         "1. Budget\r\n2. Hiring\r\n3. Next steps"},
    };
    int i = 1;
    for (const auto& r : rows) {
        MailMessage& m = g_MailMessages[static_cast<std::size_t>(i++)];
        m = MailMessage();
        m.From = QString::fromLatin1(r.from);
        m.Date = QString::fromLatin1(r.date);
        m.Subject = QString::fromLatin1(r.subject);
        m.Text = QString::fromLatin1(r.text);
    }
    g_iMailCount = 3;
    g_bMailWaiting = true;
}

} // namespace viewerfixtures
