#include "model/NewsServer.h"

#include <new>

#include "HTTP/ICHTTP.h"
#include "model/NewsDate.h"
#include "model/NewsStories.h"
#include "model/Qserver.h"
#include "model/RuntimeError.h"

namespace {
// The page with every letter in capitals, letter for letter: a capital that
// is longer than its letter (sharp s) would move every cell after it.
QString upperSameLength(const QString& page)
{
    QString upper = page;
    for (QChar& c : upper) c = c.toUpper();
    return upper;
}
} // namespace

void NewsServer::SetBuiltInDescription(const QString& url)
{
    URL = url;
    RowOffset = 7;
    TableStartIndex = 0;
    TableStartKey = QStringLiteral("RECENT NEWS");
    DateOffset = -1;
    NewsSourceKey = QString();
    NewsSourceOffset = -1;
    NewsLineOffset = 6;
    DayOffset = 4;
    MonthOffset = 3;
    WeekDayOffset = 2;
}

QString NewsServer::FindKey(const QString& Key, qint16 Offset, const QString& Page) const
{
    return Qserver::PickCell(Key, Offset, Page, upperSameLength(Page));
}

bool NewsServer::GetNews(NewsStories& Store, ICHTTP* http)
{
    // Any error goes to the caller as it came, marked as this procedure's.
    static const QString kSource = QStringLiteral("NewsServer::GetNews:");
    try {
        if (!http) return false;
        QString address = URL + Qserver::EncodedTicker(Ticker);
        const QString page = http->GetURLData(address);
        if (page.isEmpty()) return false;
        return ReadHeadlines(Store, http->Strip_HTML(page));
    } catch (RuntimeError& e) {
        e.setSource(kSource);
        throw;
    } catch (const std::bad_alloc&) {
        throw RuntimeError(RuntimeError::OutOfMemory, QString(), kSource);
    } catch (const std::exception& e) {
        throw RuntimeError(RuntimeError::InvalidArgument, QString::fromUtf8(e.what()), kSource);
    }
}

bool NewsServer::ReadHeadlines(NewsStories& Store, const QString& PageText) const
{
    const QDate today = NewsToday();
    const QString upper = upperSameLength(PageText);
    auto cell = [&](int offset) {
        const int clamped = qBound(-32768, offset, 32767);
        return Qserver::PickCell(TableStartKey, static_cast<qint16>(clamped), PageText, upper);
    };

    bool anyDated = false;
    const int rowCells = qMax<int>(1, RowOffset);
    for (int row = 1;; ++row) {
        const int base = (row - 1) * rowCells + TableStartIndex;
        if (base > 32767) break;  // past any page a cell offset can reach
        auto story = std::make_shared<News>();

        QString dateText;
        if (DayOffset < 1) {
            dateText = cell(base + DateOffset);
        } else {
            cell(base + WeekDayOffset);  // read and dropped
            dateText = cell(base + MonthOffset) + QLatin1Char(' ') + cell(base + DayOffset);
        }
        if (TimeOffset > 0) story->setTime(cell(base + TimeOffset));
        story->setNewsLine(cell(base + NewsLineOffset));
        if (NewsSourceOffset > 0) story->setNewsSource(cell(base + NewsSourceOffset));
        story->setTicker(Ticker);

        // A month and day are taken in this year, or in the last one when
        // that date is still to come (the first days of January show December).
        QDate date;
        bool hadYear = false;
        if (!ReadNewsDate(dateText, today.year(), date, &hadYear) &&
            !ReadNewsDate(dateText, today.year() - 1, date, &hadYear))
            break;
        if (!hadYear && date > today) {
            QDate earlier;
            if (ReadNewsDate(dateText, date.year() - 1, earlier)) date = earlier;
        }
        anyDated = true;
        story->setsDate(NewsDateText(date));
        story->setbNew(date == today);

        if (Store.FindStory(story->NewsLine()) == 0) Store.Add(story);
    }
    return anyDated;
}
