// The schedule decision, tick by tick with a fixed clock: which updates each
// minute tick starts, for every kind of scheduled update.
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <vector>

#include "ShellFixture.h"
#include "shell/frmMain.h"
#include "support/FakeModem.h"
#include "update/CommRun.h"
#include "update/MinuteTimer.h"

namespace {

using shelltest::FreshStart;

// Monday 2 June 2025 begins the week the cases count from.
const QDate kMonday(2025, 6, 2);

// One minute-timer tick of a case. `runs` is compared with the string the cycle handler builds:
// one "S" or "P" per cycle in the order started, each followed by "!" when that cycle was told it
// may page, so "SSP" is two scheduled cycles then a periodic one.
struct Tick {
    const char* day;   // "Mon" .. "Sun", "Tue+7" for the same day a week later
    const char* time;  // "09:31" or "09:31:30"
    const char* runs;  // the cycles this tick starts: S scheduled, P periodic, "!" after one that may page
    bool busy = false; // an update or mail check is running at the tick
};

// The `settings` function runs after the startup values and the weekday defaults, so it overrides
// them. The ticks run in order against one schedule state, so an earlier tick's done flags carry
// into later ticks. `cycleMinutes` is how far the handler moves the clock forward for each cycle
// it records.
struct Case {
    const char* name;
    std::function<void()> settings;
    std::vector<Tick> ticks;
    int cycleMinutes = 0;  // how long each cycle takes on the clock
};

// Builds the clock value for a tick from `kMonday` plus the weekday index and any "+n" days. For
// example, "Tue+7" with "09:31" gives 1 + 7 = 8 days, so 10 June 2025 at 09:31. A time longer than
// five characters is read with seconds.
QDateTime At(const Tick& t)
{
    static const QStringList days{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const QString day = QString::fromLatin1(t.day);
    const int plus = day.contains('+') ? day.section('+', 1).toInt() : 0;
    const QDate date = kMonday.addDays(days.indexOf(day.section('+', 0, 0)) + plus);
    const QString time = QString::fromLatin1(t.time);
    return QDateTime(date, QTime::fromString(time, time.size() > 5 ? "HH:mm:ss" : "HH:mm"));
}

// Every weekday counts, quote service 2, the built-in times; each case turns on its events.
void WeekdaysOn()
{
    // -1 is the "on" value these flags take throughout the cases. Service 2 is used because the
    // services-0-and-1 case shows those run no cycle.
    g_bMonday = g_bTuesday = g_bWednesday = g_bThursday = g_bFriday = -1;
    g_iQuoteService = 2;
}

class ScheduleDecision : public FreshStart {};

TEST_F(ScheduleDecision, TicksStartTheUpdatesThatAreDue)
{
    const std::vector<Case> cases = {
        {"open: once, inside the five minutes after its time, both ends excluded",
         [] { g_bMarketOpen = -1; },
         {{"Tue", "09:30:00", ""}, {"Tue", "09:31", "S"}, {"Tue", "09:32", ""}, {"Tue", "09:34:59", ""}}},
        {"open: the end of the window is excluded", [] { g_bMarketOpen = -1; }, {{"Tue", "09:35:00", ""}}},
        {"open: started at 9:32, the first tick runs it", [] { g_bMarketOpen = -1; }, {{"Tue", "09:32", "S"}}},
        {"open: a window passed without a tick is missed",
         [] { g_bMarketOpen = -1; },
         {{"Tue", "09:20", ""}, {"Tue", "09:40", ""}}},
        {"midday and close", [] { g_bMarketMidday = g_bMarketClose = -1; },
         {{"Tue", "12:01", "S"}, {"Tue", "12:02", ""}, {"Tue", "16:03", "S"}, {"Tue", "16:04", ""}}},
        {"the update may page when the paging switch is on",
         [] { g_bMarketOpen = g_bPagingEnabled = -1; },
         {{"Tue", "09:31", "S!"}}},
        {"Saturday and Sunday never count",
         [] {
             g_bMarketOpen = g_bMarketMidday = g_bMarketClose = g_bPeriodic = -1;
         },
         {{"Sat", "09:31", ""}, {"Sat", "12:01", ""}, {"Sun", "16:01", ""}, {"Sun", "10:00", ""}}},
        {"only the chosen weekdays count",
         [] {
             g_bMarketOpen = -1;
             g_bTuesday = 0;
         },
         {{"Tue", "09:31", ""}, {"Wed", "09:31", "S"}}},
        {"a new day runs the day's updates again",
         [] { g_bMarketOpen = g_bMarketClose = -1; },
         {{"Tue", "09:31", "S"}, {"Tue", "16:01", "S"}, {"Wed", "09:31", "S"}, {"Wed", "16:01", "S"}}},
        {"the same weekday a week later is a new day",
         [] { g_bMarketOpen = -1; },
         {{"Tue", "09:31", "S"}, {"Tue+7", "09:31", "S"}}},
        {"several events due at one tick run in turn",
         [] {
             g_bMarketOpen = g_bMarketMidday = g_bPeriodic = -1;
             // Midday is moved to 9:30 am so that open and midday are both inside their windows at
             // 09:31, together with the periodic update. All three run at the one tick, as "SSP".
             g_sMiddayTime = "9:30 am";
         },
         {{"Tue", "09:31", "SSP"}, {"Tue", "09:32", ""}}},
        {"periodic: at the first tick after the start time, then every frequency minutes, until the stop time",
         [] { g_bPeriodic = -1; },
         {{"Tue", "09:00", ""},
          {"Tue", "09:01", "P"},
          {"Tue", "09:30", ""},
          {"Tue", "10:01", ""},
          {"Tue", "10:01:30", "P"},
          {"Tue", "15:59", "P"},
          {"Tue", "16:00", ""},
          {"Tue", "17:00", ""}}},
        {"periodic: start time equal to stop time never runs",
         [] {
             g_bPeriodic = -1;
             g_sStopTime = "9:00 am";
         },
         {{"Tue", "09:00:30", ""}, {"Tue", "09:01", ""}}},
        {"periodic: a frequency of 0 runs at every tick",
         [] {
             g_bPeriodic = -1;
             g_iFrequency = 0;
         },
         {{"Tue", "09:01", "P"}, {"Tue", "09:02", "P"}, {"Tue", "09:03", "P"}}},
        {"periodic: a cycle longer than the frequency is followed at the first tick after it",
         [] {
             g_bPeriodic = -1;
             // With the 90-minute cycle, the 09:01 run leaves the clock at 10:31, past the half
             // hour the frequency asks for. So the 10:32 tick runs the next cycle, and 10:40 is
             // under thirty minutes after it.
             g_iFrequency = 30;
         },
         {{"Tue", "09:01", "P"}, {"Tue", "10:32", "P"}, {"Tue", "10:40", ""}},
         90},
        {"midnight: an event in the last five minutes of the day still runs",
         [] {
             g_bMarketOpen = -1;
             // The 23:57 window reaches past midnight. 23:58 runs it, and Wednesday 00:01 does not
             // run it again.
             g_sOpenTime = "11:57 pm";
         },
         {{"Tue", "23:58", "S"}, {"Tue", "23:59", ""}, {"Wed", "00:01", ""}}},
        {"midnight: a next periodic time past midnight waits for the next day",
         [] {
             g_bPeriodic = -1;
             g_sStartTime = "11:00 pm";
             // After the 23:30 run, the next periodic time falls past midnight. So neither 23:31
             // nor 23:59, both before the 23:59:59 stop time, starts a cycle.
             g_sStopTime = "11:59:59 pm";
         },
         {{"Tue", "23:30", "P"}, {"Tue", "23:31", ""}, {"Tue", "23:59", ""}}},
        {"a tick while a cycle runs starts nothing; the next one catches up",
         [] { g_bMarketOpen = g_bPeriodic = -1; },
         {{"Tue", "09:31", "", true}, {"Tue", "09:32", "SP"}}},
        {"quote services 0 and 1 run no cycle", [] {
             g_bMarketOpen = g_bPeriodic = -1;
             g_iQuoteService = 1;
         },
         {{"Tue", "09:31", ""}, {"Tue", "09:32", ""}}},
        {"a time that does not read is skipped",
         [] {
             g_bMarketOpen = g_bPeriodic = -1;
             g_sOpenTime = "half past nine";
             g_sStartTime = "soon";
         },
         {{"Tue", "09:31", ""}, {"Tue", "10:31", ""}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the startup globals and an empty schedule state, so done flags and
        // settings from the previous case cannot leak in.
        RestoreGlobalStartupValues();
        ResetScheduleState();
        WeekdaysOn();
        c.settings();
        QString ran;
        // Replaces the real update cycle. Scheduled ticks must never ask for a quick update, and
        // each cycle advances the clock the schedule reads by the case's cycle length.
        SetUpdateCycleHandler([&](bool bPaging, bool bQuick, bool bScheduled) {
            EXPECT_FALSE(bQuick);
            ran += QString(bScheduled ? "S" : "P") + (bPaging ? "!" : "");
            now = now.addSecs(c.cycleMinutes * 60);
        });
        for (const Tick& t : c.ticks) {
            SCOPED_TRACE(std::string(t.day) + " " + t.time);
            now = At(t);
            ran.clear();
            // Holding a `CommRun` for the whole check makes the tick find an update already
            // running. It is released before the next tick, which then catches up.
            if (t.busy) {
                CommRun run("Update");
                CheckSchedule();
            } else {
                CheckSchedule();
            }
            EXPECT_EQ(ran, QString::fromLatin1(t.runs));
        }
    }
}

// The close flag is raised before the close cycle runs. It is still set at 20:00 the same day and
// is cleared by a check on the next day.
TEST_F(ScheduleDecision, CloseUpdateIsKeptForTheRestOfTheDay)
{
    WeekdaysOn();
    g_bMarketClose = -1;
    int cycles = 0;
    bool closeDuringCycle = false;
    SetUpdateCycleHandler([&](bool, bool, bool) {
        ++cycles;
        closeDuringCycle = g_bCloseUpdate != 0;
    });
    now = QDateTime(kMonday.addDays(1), QTime(16, 1));
    CheckSchedule();
    EXPECT_EQ(cycles, 1);
    EXPECT_TRUE(closeDuringCycle);  // raised before the cycle runs
    now = QDateTime(kMonday.addDays(1), QTime(20, 0));
    CheckSchedule();
    EXPECT_NE(g_bCloseUpdate, 0);
    now = QDateTime(kMonday.addDays(2), QTime(9, 0));
    CheckSchedule();
    EXPECT_EQ(g_bCloseUpdate, 0);
}

TEST_F(ScheduleDecision, CheckedTimesAreKeptInTheProgramsFormAndPeriodicUpdatesSayWhenTheNextComes)
{
    WeekdaysOn();
    g_bMarketOpen = g_bPeriodic = -1;
    // Service 1 starts no cycle, yet the check still rewrites the open time, marks the open update
    // done and writes the next-update line.
    g_iQuoteService = 1;  // no cycle: the done flags and the line all the same
    g_sOpenTime = "9:30 am";
    SetUpdateCycleHandler([](bool, bool, bool) {});
    StatusBox().setText(QString());
    now = QDateTime(kMonday.addDays(1), QTime(9, 31, 20));
    CheckSchedule();
    EXPECT_EQ(g_sOpenTime, "9:30:00 AM");
    EXPECT_TRUE(CurrentScheduleState().OpenDone);
    EXPECT_TRUE(StatusBox().text().startsWith("Next scheduled update at 10:31:00 AM   ")) << qPrintable(StatusBox().text());
    // Times not checked (the event is off) stay as typed.
    EXPECT_EQ(g_sMiddayTime, "12:00 pm");
}

TEST_F(ScheduleDecision, TimeTextsReadAndWrite)
{
    struct Case {
        const char* text;
        QTime time;  // invalid: not a time of day
    };
    // Both a 12-hour form with am/pm (any case, dots and spaces allowed) and a 24-hour form read.
    // "12:00 am" is midnight. A bare hour without am/pm, an hour over 12 with pm, 24:00, minute
    // 60, an empty text and an unknown suffix do not read.
    const Case cases[] = {
        {"9:30 am", QTime(9, 30)},        {"12:00 pm", QTime(12, 0)},     {"12:00 am", QTime(0, 0)},
        {"4:00 PM", QTime(16, 0)},        {"16:00", QTime(16, 0)},        {"9:30:15 pm", QTime(21, 30, 15)},
        {"9 am", QTime(9, 0)},            {" 9:05a.m. ", QTime(9, 5)},    {"9:30:00 AM", QTime(9, 30)},
        {"9", QTime()},                   {"13:00 pm", QTime()},          {"24:00", QTime()},
        {"9:60", QTime()},                {"", QTime()},                  {"9:30 xm", QTime()},
    };
    for (const Case& c : cases) {
        QTime read;
        EXPECT_EQ(ParseTimeOfDay(c.text, read), c.time.isValid()) << c.text;
        if (c.time.isValid()) {
            EXPECT_EQ(read, c.time) << c.text;
        }
    }
    // `TimeText` always writes seconds with an upper-case AM/PM. `ClockText` writes
    // month/day/two-digit year, two blanks, then hour:minutes with lower-case am/pm, with no
    // leading zeros on month, day or hour.
    EXPECT_EQ(TimeText(QTime(0, 5)), "12:05:00 AM");
    EXPECT_EQ(TimeText(QTime(12, 0, 7)), "12:00:07 PM");
    EXPECT_EQ(TimeText(QTime(23, 59, 59)), "11:59:59 PM");
    EXPECT_EQ(ClockText(QDateTime(QDate(2025, 12, 31), QTime(23, 59))), "12/31/25  11:59 pm");
    EXPECT_EQ(ClockText(QDateTime(QDate(2025, 1, 5), QTime(0, 7))), "1/5/25  12:07 am");
    EXPECT_EQ(ClockText(QDateTime(QDate(2000, 3, 9), QTime(12, 30))), "3/9/00  12:30 pm");
}

TEST_F(ScheduleDecision, MinuteTickSetsTheClockAndChecksOnlyWithTheSwitchOnAndTheModemLineFree)
{
    WeekdaysOn();
    g_bPeriodic = -1;
    // A frequency of 0 makes every check that is allowed to run start a cycle, so `cycles` counts
    // exactly the checks that ran.
    g_iFrequency = 0;
    int cycles = 0;
    SetUpdateCycleHandler([&](bool, bool, bool) { ++cycles; });
    frmMain w;
    now = QDateTime(kMonday.addDays(1), QTime(10, 5));

    // With the switch off, the tick still sets the clock label but runs no check.
    g_bScheduleEnabled = 0;
    w.tmrMinute_Timer();
    EXPECT_EQ(w.lblTime->text(), "6/3/25  10:05 am");
    EXPECT_EQ(cycles, 0);

    g_bScheduleEnabled = -1;
    w.tmrMinute_Timer();
    EXPECT_EQ(cycles, 1);

    // While a page goes out through the modem, the port is open.
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    w.Comm1.setCommPort(2);
    // An open modem port stands for a page going out. The tick updates the clock but skips the
    // check until the port is closed again.
    w.Comm1.setPortOpen(true);
    now = now.addSecs(60);
    w.tmrMinute_Timer();
    EXPECT_EQ(w.lblTime->text(), "6/3/25  10:06 am");
    EXPECT_EQ(cycles, 1);
    w.Comm1.setPortOpen(false);
    w.tmrMinute_Timer();
    EXPECT_EQ(cycles, 2);

    // A hold (an update, a dialog) stops the timer; the last release starts it again.
    {
        // The hold stops the timer for as long as it lives. Turning "Run Schedule" on while it is
        // held must not restart the timer; only the hold's release does.
        MinuteTimerHold hold;
        EXPECT_FALSE(w.tmrMinute.isActive());
        // Checking "Run Schedule" does not start a held timer.
        w.chkScheduleEnable->setChecked(true);
        EXPECT_FALSE(w.tmrMinute.isActive());
    }
    EXPECT_TRUE(w.tmrMinute.isActive());
}

TEST_F(ScheduleDecision, TheClockShowsTheCurrentMinuteWheneverTheTimerRunsAgain)
{
    WeekdaysOn();
    g_bMarketOpen = -1;
    g_bScheduleEnabled = -1;
    int cycles = 0;
    SetUpdateCycleHandler([&](bool, bool, bool) { ++cycles; });
    const QDate tuesday = kMonday.addDays(1);
    now = QDateTime(tuesday, QTime(9, 20, 10));
    frmMain w;
    // The ticks fall on the minutes, from the first one on.
    EXPECT_EQ(w.lblTime->text(), "6/3/25  9:20 am");
    EXPECT_TRUE(w.tmrMinute.isActive());
    // The first interval runs to the next whole minute: 9:20:10 leaves 60 − 10 = 50 s, that is
    // 50000 ms. Likewise 9:21:00.015 leaves 59985 ms.
    EXPECT_EQ(w.tmrMinute.interval(), 50000);
    now = QDateTime(tuesday, QTime(9, 21, 0, 15));
    w.tmrMinute_Timer();
    EXPECT_EQ(w.lblTime->text(), "6/3/25  9:21 am");
    EXPECT_EQ(w.tmrMinute.interval(), 59985);

    // A dialog held the timer past a few minutes: the clock is current at once
    // when it is given back, and the schedule waits for the next tick.
    {
        MinuteTimerHold dialog;
        now = QDateTime(tuesday, QTime(9, 31, 40));
    }
    // Releasing the hold at 9:31:40 updates the clock at once and sets 20000 ms to 9:32. No check
    // runs then, so the open update waits for the 9:32 tick, still inside 9:30–9:35.
    EXPECT_EQ(w.lblTime->text(), "6/3/25  9:31 am");
    EXPECT_EQ(w.tmrMinute.interval(), 20000);
    EXPECT_EQ(cycles, 0);
    now = QDateTime(tuesday, QTime(9, 32));
    w.tmrMinute_Timer();
    EXPECT_EQ(cycles, 1);  // the open update, inside its five minutes

    // "Run Schedule" turns a stopped timer on: the clock is current at once too.
    w.tmrMinute.stop();
    // The timer is stopped and the box unchecked first, so that checking it is what starts the
    // timer. 9:44:45 then gives a 15000 ms interval.
    w.chkScheduleEnable->setChecked(false);
    now = QDateTime(tuesday, QTime(9, 44, 45));
    w.chkScheduleEnable->setChecked(true);
    EXPECT_EQ(w.lblTime->text(), "6/3/25  9:44 am");
    EXPECT_EQ(w.tmrMinute.interval(), 15000);
    EXPECT_EQ(cycles, 1);
}

TEST_F(ScheduleDecision, ATickThatComesBeforeItsMinuteWaitsForIt)
{
    const QDate tuesday = kMonday.addDays(1);
    // The clock is set 100 ms before 9:41. When the timer fires, the minute has not come, so the
    // label stays empty and the timer retries after the 100 ms left.
    now = QDateTime(tuesday, QTime(9, 40, 59, 900));
    frmMain w;
    w.lblTime->clear();
    QSignalSpy ticks(&w.tmrMinute, &QTimer::timeout);
    // The timer fires while the clock still shows 9:40: it waits for 9:41.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 1; }, 2000)) << "the minute timer never fired";
    EXPECT_TRUE(w.lblTime->text().isEmpty()) << qPrintable(w.lblTime->text());
    EXPECT_TRUE(w.tmrMinute.isActive());
    EXPECT_EQ(w.tmrMinute.interval(), 100);
    // Once the clock reads 9:41:00.005, the next firing writes 9:41 and sets 60000 − 5 = 59995 ms
    // to the following minute.
    now = QDateTime(tuesday, QTime(9, 41, 0, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.lblTime->text().isEmpty(); }, 2000));
    EXPECT_EQ(w.lblTime->text(), "6/3/25  9:41 am");
    EXPECT_EQ(w.tmrMinute.interval(), 59995);
}

} // namespace
