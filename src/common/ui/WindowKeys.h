#pragma once
// The keyboard of the program's windows, as users know it from dialogs:
// Return presses the command button that has the focus, or else the window's
// default button; Escape presses its Cancel or close button; Ctrl+Tab and
// Ctrl+Shift+Tab step through its tabs. A control that uses a key itself keeps
// it (Return in a box of several lines, keys of an open drop-down list).
#include <functional>

class QAbstractButton;
class QWidget;

struct WindowKeyButtons {
    QAbstractButton* defaultButton = nullptr;  // Return; none: only a focused button
    QAbstractButton* cancelButton = nullptr;   // Escape; none: Escape does nothing
};

// Return and Escape for window (and everything inside it).
void InstallWindowKeys(QWidget* window, WindowKeyButtons buttons);

// Ctrl+Tab steps to the next tab (step +1), Ctrl+Shift+Tab to the previous one
// (step -1), wherever the focus is inside window.
void InstallTabKeys(QWidget* window, std::function<void(int step)> stepTab);

// The next (step +1) or previous (step -1) tab of count tabs, going round.
int SteppedTab(int current, int step, int count);

// Tab and Shift+Tab move the focus on out of every text box of several lines
// inside window, instead of typing a tab into it.
void TabLeavesTextBoxes(QWidget* window);
