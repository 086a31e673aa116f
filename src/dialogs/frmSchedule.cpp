/*
 * Builds the "Update Schedule" dialog, fills it from the schedule globals and writes them back
 * after checking them. The constructor lays out the boxes and connects the check boxes and buttons
 * to their handlers. Load copies the globals into the boxes and then runs the four check-box
 * handlers so the time boxes match the flags. Save runs Checked, copies every box back into its
 * global, marks the document changed and closes. Cancel only closes, and closing deletes the
 * window, whose destructor forgets it as the loaded window.
 */
#include "dialogs/frmSchedule.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTime>
#include <cmath>

#include "common/CheckValues.h"
#include "common/NumText.h"
#include "common/ui/CheckBoxes.h"
#include "common/ui/WindowKeys.h"
#include "common/ui/WindowPlace.h"
#include "dialogs/DialogControls.h"
#include "dialogs/FieldChecks.h"
#include "model/Global.h"
#include "platform/MessageBox.h"
#include "update/Schedule.h"

namespace {

// The frequency box read as a whole number of minutes (its leading number,
// halves to the even neighbour).
double FrequencyValue(const QString& text)
{
    // nearbyint in the default rounding mode rounds halves to the even neighbour: "2.5" gives 2,
    // "3.5" gives 4, and "0.4" gives 0, which Checked then rejects.
    return std::nearbyint(num::LeadingNumber(text));
}

// Converts the box's check value to the stored flag form through CheckToBool; Load uses ShowFlag
// and Save uses SetFlag, so each flag passes through the same pair of conversions.
void SetFlag(qint16& flag, const QCheckBox* box)
{
    flag = CheckToBool(static_cast<qint16>(CheckValue(box)));
}

void ShowFlag(QCheckBox* box, qint16 flag)
{
    SetCheckValue(box, BoolToCheck(flag));
}

} // namespace

frmSchedule* frmSchedule::Loaded()
{
    // The registered window of this type, or nullptr when none is loaded.
    return LoadedWindow<frmSchedule>().data();
}

frmSchedule* frmSchedule::ShowSchedule()
{
    return ShowLoadedWindow<frmSchedule>();
}

frmSchedule::frmSchedule()
{
    setObjectName(QStringLiteral("frmSchedule"));
    // close() from Save, Cancel or the close box destroys the dialog and runs the destructor, so a
    // later ShowSchedule has to build a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Update Schedule"));
    dlg::FixSize(this, 5520, 3960);

    Frame1 = dlg::Frame(this, "Frame1", QStringLiteral("Days"), 120, 60, 1800, 3180);
    chkMonday = dlg::Check(Frame1, "chkMonday", QStringLiteral("Monday"), 240, 420, 1440);
    chkTuesday = dlg::Check(Frame1, "chkTuesday", QStringLiteral("Tuesday"), 240, 840, 1440);
    chkWednesday = dlg::Check(Frame1, "chkWednesday", QStringLiteral("Wednesday"), 240, 1260, 1440);
    chkThursday = dlg::Check(Frame1, "chkThursday", QStringLiteral("Thursday"), 240, 1680, 1440);
    chkFriday = dlg::Check(Frame1, "chkFriday", QStringLiteral("Friday"), 240, 2100, 1440);

    Frame2 = dlg::Frame(this, "Frame2", QStringLiteral("Update Frequency"), 2040, 60, 3360, 3180);
    chkMktOpen = dlg::Check(Frame2, "chkMktOpen", QStringLiteral("Market Open"), 180, 360, 1560);
    mskOpenTime = dlg::Edit(Frame2, "mskOpenTime", 1860, 345, 1260);
    chkMktMidday = dlg::Check(Frame2, "chkMktMidday", QStringLiteral("Midday"), 180, 780, 1560);
    mskMiddayTime = dlg::Edit(Frame2, "mskMiddayTime", 1860, 765, 1260);
    chkMktClose = dlg::Check(Frame2, "chkMktClose", QStringLiteral("Market Close"), 180, 1200, 1560);
    mskCloseTime = dlg::Edit(Frame2, "mskCloseTime", 1860, 1185, 1260);
    chkOther = dlg::Check(Frame2, "chkOther", QStringLiteral("Periodic"), 180, 1620, 1560);
    lblStart = dlg::Label(Frame2, "lblStart", QStringLiteral("Start Time"), 480, 2010, 1320);
    mskStartTime = dlg::Edit(Frame2, "mskStartTime", 1860, 1995, 1260);
    lblStop = dlg::Label(Frame2, "lblStop", QStringLiteral("Stop Time"), 480, 2400, 1320);
    mskStopTime = dlg::Edit(Frame2, "mskStopTime", 1860, 2385, 1260);
    Label1 = dlg::Label(Frame2, "Label1", QStringLiteral("Frequency"), 480, 2790, 1320);
    txtFrequency = dlg::Edit(Frame2, "txtFrequency", 1860, 2775, 660);
    // A starting text only; Load replaces it with the stored frequency.
    txtFrequency->setText(QStringLiteral("60"));
    Label2 = dlg::Label(Frame2, "Label2", QStringLiteral("Min"), 2640, 2790, 600);

    cmdSave = dlg::Button(this, "cmdSave", QStringLiteral("Save"), 1500, 3420);
    cmdCancel = dlg::Button(this, "cmdCancel", QStringLiteral("Cancel"), 2880, 3420);

    connect(chkMktOpen, &QCheckBox::clicked, this, [this] { chkMktOpen_Click(); });
    connect(chkMktMidday, &QCheckBox::clicked, this, [this] { chkMktMidday_Click(); });
    connect(chkMktClose, &QCheckBox::clicked, this, [this] { chkMktClose_Click(); });
    connect(chkOther, &QCheckBox::clicked, this, [this] { chkOther_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Installs the window keys for this dialog, with Save and Cancel as the buttons handed to it.
    InstallWindowKeys(this, {cmdSave, cmdCancel});
}

frmSchedule::~frmSchedule()
{
    ForgetLoadedWindow(this);
}

void frmSchedule::Load()
{
    CentreOnScreen(this);
    // This writes the global itself, so a frequency below 1 is already 60 even if the user then
    // cancels.
    if (g_iFrequency < 1) g_iFrequency = 60;
    ShowFlag(chkMonday, g_bMonday);
    ShowFlag(chkTuesday, g_bTuesday);
    ShowFlag(chkWednesday, g_bWednesday);
    ShowFlag(chkThursday, g_bThursday);
    ShowFlag(chkFriday, g_bFriday);
    mskOpenTime->setText(g_sOpenTime);
    mskMiddayTime->setText(g_sMiddayTime);
    mskCloseTime->setText(g_sCloseTime);
    mskStartTime->setText(g_sStartTime);
    mskStopTime->setText(g_sStopTime);
    ShowFlag(chkMktOpen, g_bMarketOpen);
    ShowFlag(chkMktMidday, g_bMarketMidday);
    ShowFlag(chkMktClose, g_bMarketClose);
    ShowFlag(chkOther, g_bPeriodic);
    txtFrequency->setText(QString::number(g_iFrequency));
    // The handlers are connected to clicked, which user clicks raise; running them here makes each
    // time box match the flags just shown, e.g. an unchecked "Midday" hides its time box.
    chkMktOpen_Click();
    chkMktMidday_Click();
    chkMktClose_Click();
    chkOther_Click();
}

void frmSchedule::chkMktOpen_Click()
{
    // Only hides or shows the box; its text is kept and Save still stores it.
    mskOpenTime->setVisible(CheckValue(chkMktOpen) != 0);
}

void frmSchedule::chkMktMidday_Click()
{
    mskMiddayTime->setVisible(CheckValue(chkMktMidday) != 0);
}

void frmSchedule::chkMktClose_Click()
{
    mskCloseTime->setVisible(CheckValue(chkMktClose) != 0);
}

void frmSchedule::chkOther_Click()
{
    // With "Periodic" off, the frequency, start and stop boxes and their four labels are hidden,
    // but their texts are still checked and stored.
    const bool periodic = CheckValue(chkOther) != 0;
    for (QWidget* w : {static_cast<QWidget*>(txtFrequency), static_cast<QWidget*>(mskStartTime),
                       static_cast<QWidget*>(mskStopTime), static_cast<QWidget*>(lblStart),
                       static_cast<QWidget*>(lblStop), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
        w->setVisible(periodic);
}

bool frmSchedule::Checked() const
{
    // Also when "Periodic" is off: the times are stored either way.
    QTime start, stop;
    // An unreadable start or stop time gets the same message as a start after the stop. Equal
    // times pass, because only start > stop is refused: "9:00 am" to "9:00 am" is accepted.
    if (!ParseTimeOfDay(mskStartTime->text(), start) || !ParseTimeOfDay(mskStopTime->text(), stop) || start > stop) {
        MsgBox(QStringLiteral("Start time must be less than Stop time."), vbOKOnly);
        return false;
    }
    const struct {
        const QLineEdit* box;
        const char* field;
    } times[] = {{mskOpenTime, "Market Open time"},
                 {mskMiddayTime, "Midday time"},
                 {mskCloseTime, "Market Close time"},
                 {mskStartTime, "Start Time"},
                 {mskStopTime, "Stop Time"}};
    // The five times are tried in this order, and the first one StorableOrSay refuses ends the
    // check with false.
    for (const auto& t : times)
        if (!StorableOrSay(t.box->text(), QString::fromLatin1(t.field))) return false;
    // A frequency of no minutes would have the schedule update on every tick.
    if (FrequencyValue(txtFrequency->text()) < 1) {
        MsgBox(QStringLiteral("Frequency must be at least 1 minute."), vbOKOnly);
        return false;
    }
    return true;
}

void frmSchedule::cmdSave_Click()
{
    // Nothing is stored and the dialog stays open when a check fails.
    if (!Checked()) return;
    // Marks the open document as changed.
    g_bDocumentModified = -1;
    SetFlag(g_bMonday, chkMonday);
    SetFlag(g_bTuesday, chkTuesday);
    SetFlag(g_bWednesday, chkWednesday);
    SetFlag(g_bThursday, chkThursday);
    SetFlag(g_bFriday, chkFriday);
    SetFlag(g_bMarketOpen, chkMktOpen);
    SetFlag(g_bMarketMidday, chkMktMidday);
    SetFlag(g_bMarketClose, chkMktClose);
    SetFlag(g_bPeriodic, chkOther);
    g_sOpenTime = mskOpenTime->text();
    g_sMiddayTime = mskMiddayTime->text();
    g_sCloseTime = mskCloseTime->text();
    g_sStartTime = mskStartTime->text();
    g_sStopTime = mskStopTime->text();
    // A number beyond the 16-bit range keeps the frequency there was.
    qint16 minutes = 0;
    // Checked has already refused values below 1, so the frequency stored here lies in 1 to 32767.
    if (num::ToInt16(FrequencyValue(txtFrequency->text()), minutes)) g_iFrequency = minutes;
    // Only a warning: the values are already stored, and the dialog still closes after it.
    if (g_iFrequency < 5) MsgBox(QStringLiteral("It is not recommended to update less than 5 minutes..."), vbOKOnly);
    close();
}

void frmSchedule::cmdCancel_Click()
{
    // Stores nothing; only Load's reset of a frequency below 1 has touched the globals.
    close();
}
