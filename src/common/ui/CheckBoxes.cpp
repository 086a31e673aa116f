/*
 * Reads and sets check boxes by check value; value 2 first turns on tristate.
 */
#include "common/ui/CheckBoxes.h"

#include <QCheckBox>

int CheckValue(const QCheckBox* box)
{
    return CheckValueOf(box->checkState());
}

void SetCheckValue(QCheckBox* box, int checkValue)
{
    if (checkValue == 2) box->setTristate(true);
    box->setCheckState(CheckStateOf(checkValue));
}
