/*
 * Converts between check-box values 0, 1 and 2, Qt check states, and booleans held as 0 and -1.
 */
#include "common/CheckValues.h"

qint16 CheckToBool(qint16 checkValue)
{
    // Any nonzero value, including 2, becomes -1.
    return checkValue != 0 ? -1 : 0;
}

qint16 BoolToCheck(qint16 value)
{
    return value != 0 ? 1 : 0;
}

int CheckValueOf(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

Qt::CheckState CheckStateOf(int checkValue)
{
    switch (checkValue) {
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}
