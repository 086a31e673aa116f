#pragma once
// The main window's one-minute timer as the rest of the program sees it. The
// timer runs only while nobody holds it: an update cycle, a mail check, the
// portfolio window and the options dialog each take a hold while they run or
// are open, so the schedule never starts an update under them, and closing one
// of them never restarts the timer while another still holds it.
#include <functional>

// Takes a hold; the first hold stops the timer.
void HoldMinuteTimer();
// Gives one hold back; the last one gives the timer back (it starts again).
// Extra releases are ignored.
void ReleaseMinuteTimer();
// The number of holds now.
int MinuteTimerHolds();
// True when nobody holds the timer.
bool MinuteTimerFree();

// The shell installs what really stops (false) and starts (true) its timer.
// Without one, holds are only counted.
void SetMinuteTimerControl(std::function<void(bool run)> control);

// Holds the timer for the life of the object.
class MinuteTimerHold {
public:
    MinuteTimerHold() { HoldMinuteTimer(); }
    ~MinuteTimerHold() { ReleaseMinuteTimer(); }
    MinuteTimerHold(const MinuteTimerHold&) = delete;
    MinuteTimerHold& operator=(const MinuteTimerHold&) = delete;
};

// Milliseconds from now (the program's clock) to the start of the next
// minute, 1 to 60000: the ticks fall on the minutes, so the clock shows the
// current one.
int MsToNextMinute();

// Forgets every hold and the installed control (start-up state; tests).
void ResetMinuteTimer();
