#pragma once
// The schedule decision the minute timer asks on every tick: the market-open,
// midday and market-close updates (each at most once a day, within five
// minutes after its time) and the periodic updates between the start and stop
// times, on the weekdays chosen in the document. Due updates run the update
// cycle one after the other. Times of day come from the program's clock
// (CurrentDateTime), which tests fix.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

// What the decision remembers between ticks for the life of the program.
struct ScheduleState {
    QDate LastDate;            // day of the previous check; null before the first
    bool OpenDone = false;     // the market-open event was handled that day
    bool MiddayDone = false;   // the midday event was handled that day
    QDateTime NextPeriodicTime;  // when the next periodic update is due; invalid = unset
};

// The program's schedule state (the close event's flag is g_bCloseUpdate).
ScheduleState& CurrentScheduleState();
// Forgets everything, as at start-up.
void ResetScheduleState();

// Runs the updates that are due now. Does nothing while an update or mail run
// is active or the minute timer is held, so a tick that arrives during a run
// never starts a second one (the state is left for the next tick).
void CheckSchedule();

// True when the time in t has passed less than five minutes ago (both ends
// excluded). The window ends at midnight at the latest, so a time in the last
// five minutes of the day still fires before midnight. A time that reads is
// written back into t in the program's time format ("9:30:00 AM"); one that
// does not read leaves t unchanged and gives false.
bool IsInTimeWindow(QString& t);
// True when the current date and time is later than t.
bool IsTimePassed(const QDateTime& t);
// The current minute (second 0) plus n minutes, as a date and time: a result
// past midnight falls on the next day.
QDateTime TimeInMinutes(qint16 n);

// ---- time-of-day texts
// Reads "9:30 am", "12:00 pm", "16:00", "9:30:15 PM", "9 am": hours, minutes,
// optional seconds, optional am/pm (letter case ignored). False when the text
// is not a time of day.
bool ParseTimeOfDay(const QString& text, QTime& out);
// The program's time text with seconds: "9:30:00 AM", "12:05:00 PM".
QString TimeText(const QTime& t);
// The clock label's text: "m/d/yy  h:mm am/pm", e.g. "3/7/25  9:05 am".
QString ClockText(const QDateTime& when);
