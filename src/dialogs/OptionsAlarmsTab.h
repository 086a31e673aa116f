#pragma once
// The options dialog's "Alarms" tab: page only on alarms, and which stocks an
// alarm page carries.
#include <array>

#include "dialogs/OptionsTab.h"

class OptionsAlarmsTab : public OptionsTab {
    Q_OBJECT
public:
    explicit OptionsAlarmsTab(frmOptions& form);

    // The alarm modes apply only to paging on alarms; a numeric pager never
    // pages every stock on any alarm.
    void chkHiLo_Click();

    QCheckBox* chkHiLo = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 3> optAlarm{};
};
