/*
 * Decides, each time CheckSchedule is called, whether a scheduled update cycle is due. When the
 * date changes, the per-day flags are reset. The market open, midday and close events each run
 * once a day inside a five-minute window after their set times. Periodic updates run every
 * g_iFrequency minutes strictly between the start and stop times. All of them count only on
 * weekdays ticked in the settings, and a cycle starts only when the selected quote service row is
 * at or above kFirstInternetQuoteService. ParseTimeOfDay reads the typed times, and TimeText and
 * ClockText write times back as text.
 */
#include "update/Schedule.h"

#include <QRegularExpression>

#include "common/Clock.h"
#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "update/CommRun.h"
#include "update/MinuteTimer.h"
#include "update/UpdateCycle.h"

namespace {

constexpr int kWindowMs = 5 * 60 * 1000;
constexpr int kDayMs = 24 * 60 * 60 * 1000;

// Holds the per-day flags, the last date seen and the next periodic time between calls;
// ResetScheduleState puts it back to its initial values.
ScheduleState g_state;

bool On(qint16 flag)
{
    return flag != 0;
}

// Monday to Friday as the document chose them; Saturday and Sunday never count.
bool DayCounts(const QDate& day)
{
    switch (day.dayOfWeek()) {
    case Qt::Monday: return On(g_bMonday);
    case Qt::Tuesday: return On(g_bTuesday);
    case Qt::Wednesday: return On(g_bWednesday);
    case Qt::Thursday: return On(g_bThursday);
    case Qt::Friday: return On(g_bFriday);
    default: return false;
    }
}

bool QuoteServiceRunsUpdates()
{
    return g_iQuoteService >= kFirstInternetQuoteService;
}

// The open and midday events: at most once a day.
void MarketTimeEvent(qint16 enabled, bool dayCounts, QString& time, bool& done)
{
    if (!On(enabled) || !dayCounts) return;
    if (!IsInTimeWindow(time) || done) return;
    if (QuoteServiceRunsUpdates()) UpdateCycle(On(g_bPagingEnabled), false, true);
    // Marked done even when the quote service cannot run updates, so the event is used up for that
    // day either way.
    done = true;
}

} // namespace

ScheduleState& CurrentScheduleState()
{
    return g_state;
}

void ResetScheduleState()
{
    g_state = ScheduleState{};
}

void CheckSchedule()
{
    // The cycles started here let every timer run while they wait: a tick from
    // inside one of them must not start another.
    static bool checking = false;
    // Also returns while a communication run is active or the minute timer is busy, so a scheduled
    // cycle never overlaps other traffic.
    if (checking || CommRunActive() || !MinuteTimerFree()) return;
    checking = true;
    // Its destructor clears the guard on every return path and on an exception.
    struct Done {
        ~Done() { checking = false; }
    } done;

    const QDateTime now = CurrentDateTime();
    const QDate today = now.date();

    // A new day, by date: a week's gap on the same weekday is a new day too.
    if (today != g_state.LastDate) {
        g_bCloseUpdate = 0;
        g_state.MiddayDone = false;
        g_state.OpenDone = false;
        QTime start;
        // The first periodic time of the day is the start time. It is invalid when the start time
        // cannot be parsed, and is derived again further down.
        g_state.NextPeriodicTime = ParseTimeOfDay(g_sStartTime, start) ? QDateTime(today, start) : QDateTime();
        g_state.LastDate = today;
    }

    const bool dayCounts = DayCounts(today);

    MarketTimeEvent(g_bMarketOpen, dayCounts, g_sOpenTime, g_state.OpenDone);
    MarketTimeEvent(g_bMarketMidday, dayCounts, g_sMiddayTime, g_state.MiddayDone);

    // The close event keeps its once-a-day flag in g_bCloseUpdate rather than in g_state, and sets
    // it before the cycle runs.
    if (On(g_bMarketClose) && dayCounts && IsInTimeWindow(g_sCloseTime) && !On(g_bCloseUpdate)) {
        g_bCloseUpdate = -1;
        if (QuoteServiceRunsUpdates()) UpdateCycle(On(g_bPagingEnabled), false, true);
    }

    if (!On(g_bPeriodic) || !dayCounts) return;
    QTime start, stop;
    if (!ParseTimeOfDay(g_sStartTime, start) || !ParseTimeOfDay(g_sStopTime, stop)) return;
    const QTime nowTime = CurrentDateTime().time();
    // Strict comparisons: a tick exactly at the start or stop time does not run a periodic update.
    if (!(start < nowTime && nowTime < stop)) return;
    if (!g_state.NextPeriodicTime.isValid()) g_state.NextPeriodicTime = QDateTime(today, start);
    if (!IsTimePassed(g_state.NextPeriodicTime)) return;
    // Counted from this tick, so the cycle's own length does not push later updates back.
    g_state.NextPeriodicTime = TimeInMinutes(g_iFrequency);
    if (QuoteServiceRunsUpdates()) UpdateCycle(On(g_bPagingEnabled), false, false);
    AddStatusLine("Next scheduled update at " + TimeText(g_state.NextPeriodicTime.time()));
}

// Also rewrites t in the form TimeText gives, e.g. "9:30 am" becomes "9:30:00 AM". The window ends
// at the end of the day, so a time of 23:58 is open until midnight rather than wrapping.
bool IsInTimeWindow(QString& t)
{
    QTime time;
    if (!ParseTimeOfDay(t, time)) return false;
    t = TimeText(time);
    const int from = time.msecsSinceStartOfDay();
    const int until = qMin(from + kWindowMs, kDayMs);
    const int now = CurrentDateTime().time().msecsSinceStartOfDay();
    return from < now && now < until;
}

bool IsTimePassed(const QDateTime& t)
{
    return CurrentDateTime() > t;
}

// Counts from the start of the current minute, so the result always has zero seconds.
QDateTime TimeInMinutes(qint16 n)
{
    const QDateTime now = CurrentDateTime();
    const QTime minute(now.time().hour(), now.time().minute());
    return QDateTime(now.date(), minute).addSecs(qint64(n) * 60);
}

// Worked cases: "12:15 pm" sets hour 12 to 0, then adds 12, giving 12:15. "12 am" gives 0:00. "13
// pm" and "9" are rejected.
bool ParseTimeOfDay(const QString& text, QTime& out)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*(?:([ap])\\.?(?:m\\.?)?)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return false;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toLower();
    // "9" alone is no time; "9 am" is.
    if (m.captured(2).isEmpty() && half.isEmpty()) return false;
    if (!half.isEmpty()) {
        if (hour > 12) return false;
        if (hour == 12) hour = 0;
        if (half == QLatin1String("p")) hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    out = QTime(hour, minute, second);
    return out.isValid();
}

namespace {
// Converts to a 12-hour hour: hour 0 gives "12" am, hour 13 gives "1" pm.
QString HourAndHalf(int hour24, QString& half)
{
    half = hour24 < 12 ? QStringLiteral("am") : QStringLiteral("pm");
    const int h = hour24 % 12;
    return QString::number(h == 0 ? 12 : h);
}

QString TwoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
} // namespace

QString TimeText(const QTime& t)
{
    QString half;
    const QString hour = HourAndHalf(t.hour(), half);
    return hour + ':' + TwoDigits(t.minute()) + ':' + TwoDigits(t.second()) + ' ' + half.toUpper();
}

// Month/day/two-digit year, two spaces, then hour:minute with a lower-case am or pm. It has no
// seconds, unlike TimeText, which gives seconds and an upper-case suffix.
QString ClockText(const QDateTime& when)
{
    const QDate d = when.date();
    QString half;
    const QString hour = HourAndHalf(when.time().hour(), half);
    return QString::number(d.month()) + '/' + QString::number(d.day()) + '/' + TwoDigits(d.year() % 100) + "  " +
           hour + ':' + TwoDigits(when.time().minute()) + ' ' + half;
}
