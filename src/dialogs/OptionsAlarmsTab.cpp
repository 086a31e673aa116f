/*
 * Builds the "Alarms" tab and keeps its three alarm-mode buttons in step with the "Page only on
 * Alarms" box. The button group writes the chosen mode straight into the form's m_iAlarmMode.
 * chkHiLo_Click, which the direct-paging tab's digital box also reaches, decides which modes can
 * be picked.
 */
#include "dialogs/OptionsAlarmsTab.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "dialogs/DialogControls.h"
#include "dialogs/OptionsDirectPagingTab.h"
#include "dialogs/frmOptions.h"

OptionsAlarmsTab::OptionsAlarmsTab(frmOptions& form) : OptionsTab(form, "Frame1(9)", QStringLiteral("Alarms"))
{
    chkHiLo = dlg::Check(this, "chkHiLo", QStringLiteral("Page only on Alarms"), 120, 300, 5000);
    chkHiLo->setToolTip(QStringLiteral("Pages your quotes only if an alarm condition exists"));
    Frame3 = dlg::Frame(this, "Frame3", QStringLiteral("Alarm Paging Notification"), 120, 780, 6270, 1620);
    optAlarm[0] =
        dlg::Option(Frame3, "optAlarm(0)", QStringLiteral("Page all stocks on any alarm  on any stock at each update."),
                    240, 390, 5900);
    optAlarm[1] =
        dlg::Option(Frame3, "optAlarm(1)", QStringLiteral("Page only stocks in alarm at each update."), 240, 780, 5900);
    optAlarm[2] =
        dlg::Option(Frame3, "optAlarm(2)",
                    QStringLiteral("Page only stocks that have hit a new alarm (once per alarm)."), 240, 1170, 5900);
    auto* modes = new QButtonGroup(this);
    // The group ids 0 to 2 match the array positions, so the id received on a toggle is the alarm
    // mode stored.
    for (int i = 0; i < 3; ++i) modes->addButton(optAlarm[static_cast<std::size_t>(i)], i);
    optAlarm[0]->setChecked(true);
    // "Page only on Alarms" starts clear.
    for (QRadioButton* option : optAlarm) option->setEnabled(false);

    connect(modes, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) this->form().m_iAlarmMode = static_cast<qint16>(id);
    });
    connect(chkHiLo, &QCheckBox::toggled, this, [this] { chkHiLo_Click(); });
}

void OptionsAlarmsTab::chkHiLo_Click()
{
    const bool on = chkHiLo->isChecked();
    // The first mode stays off while the direct-paging tab's "Digital Pager?" box is ticked, even
    // with alarm paging on.
    optAlarm[0]->setEnabled(on && !form().DirectPaging->chkDigital->isChecked());
    optAlarm[1]->setEnabled(on);
    optAlarm[2]->setEnabled(on);
}
