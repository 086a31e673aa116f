#pragma once
// Check-box values as the program stores them: 0 unchecked, 1 checked, 2 greyed.
// The one place where they meet Qt's check states (0, 1 partial, 2 checked);
// the check boxes themselves are set and read through common/ui/CheckBoxes.h.
#include <Qt>
#include <QtGlobal>

qint16 CheckToBool(qint16 checkValue);  // -1 or 0
qint16 BoolToCheck(qint16 value);       // 1 or 0

int CheckValueOf(Qt::CheckState state);
Qt::CheckState CheckStateOf(int checkValue);
