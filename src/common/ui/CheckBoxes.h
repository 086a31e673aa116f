#pragma once
// Setting and reading a check box with the program's check-box values
// (0 unchecked, 1 checked, 2 greyed).
#include "common/CheckValues.h"

class QCheckBox;

int CheckValue(const QCheckBox* box);
void SetCheckValue(QCheckBox* box, int checkValue);
