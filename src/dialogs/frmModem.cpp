/*
 * Runs the modal Modem Settings dialog: the comm port, flow control, retry and dialing settings,
 * and the table of named modem profiles with their two init strings. ShowModal calls Load to fill
 * every list and select each setting's position, then executes the dialog. Choosing a modem
 * switches g_iModemIndex at once and reloads the init boxes, and Add and Del edit g_Modems and
 * g_iLastModem directly. Save copies list positions and numbers into the globals, writes the init
 * strings into the selected profile, applies flow control to the port and accepts. On any other
 * close, Closed restores the modem index unless the table was edited.
 */
#include "dialogs/frmModem.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include "common/ui/WindowPlace.h"
#include "common/ui/WindowKeys.h"
#include "dialogs/DialogControls.h"
#include "dialogs/FieldChecks.h"
#include "dialogs/OptionsNumbers.h"
#include "model/Global.h"
#include "model/ModemTable.h"
#include "platform/MessageBox.h"
#include "platform/SerialComm.h"
#include "update/ModemPort.h"

namespace {

// The layout is in twips: labels at the left, fields from 2640, and one row every 420.
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 2400;
constexpr int kFieldLeft = 2640;
constexpr int kRowStep = 420;

int RowTop(int row)
{
    // Row 0 is at 180 twips and row 4 at 180 + 4 × 420 = 1860. Labels sit 30 lower than their
    // fields so their text lines up with the boxes.
    return 180 + row * kRowStep;
}

void Fill(QComboBox* list, const QStringList& items)
{
    // Signals are blocked so refilling fires no currentIndexChanged. Without this, adding items to
    // the empty modem list would select row 0, run cmbModem_Click and change g_iModemIndex. The
    // list ends with nothing selected until its setting is applied.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
}

// The selected position into the setting; a list with nothing selected keeps it.
void TakePosition(qint16& setting, const QComboBox* list)
{
    // The setting keeps its old value when the list shows nothing, for example after a stored
    // value outside the list.
    if (list->currentIndex() >= 0) setting = static_cast<qint16>(list->currentIndex());
}

ModemProfile& ProfileRow(int row)
{
    // The row is clamped into the table: -1 reads row 0 and any index past the end reads the last
    // row, so an out-of-range index still yields a profile.
    return g_Modems[static_cast<std::size_t>(qBound(0, row, kModemRows - 1))];
}

} // namespace

int frmModem::ShowModal(QWidget* parent)
{
    auto* form = new frmModem(parent);
    form->Load();
    // The result is QDialog::Accepted only after Save; Cancel and the close box give Rejected.
    // Load runs first so the lists are full when the dialog opens.
    return form->exec();  // the form unloads itself when it closes
}

frmModem::frmModem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmModem"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Modem Settings"));
    dlg::FixSize(this, 6720, 5040);

    auto label = [this](const char* name, const QString& text, int row) {
        return dlg::Label(this, name, text, kLabelLeft, RowTop(row) + 30, kLabelWidth);
    };
    lblCommPort = label("lblCommPort", QStringLiteral("Comm Port:"), 0);
    cmbCommPort = dlg::Combo(this, "cmbCommPort", kFieldLeft, RowTop(0), 1500);
    lblFlow = label("lblFlow", QStringLiteral("Flow Control:"), 1);
    cmbFlow = dlg::Combo(this, "cmbFlow", kFieldLeft, RowTop(1), 1500);
    lblRetries = label("lblRetries", QStringLiteral("No. of Retries:"), 2);
    txtRetries = dlg::Edit(this, "txtRetries", kFieldLeft, RowTop(2), 900);
    lblSeconds = label("lblSeconds", QStringLiteral("Seconds between retries:"), 3);
    txtSeconds = dlg::Edit(this, "txtSeconds", kFieldLeft, RowTop(3), 900);
    lblModem = label("lblModem", QStringLiteral("Modem Type:"), 4);
    cmbModem = dlg::Combo(this, "cmbModem", kFieldLeft, RowTop(4), 2520);
    cmdAdd = dlg::Button(this, "cmdAdd", QStringLiteral("Add"), 5280, RowTop(4), 630, 345);
    cmdDelete = dlg::Button(this, "cmdDelete", QStringLiteral("Del"), 5970, RowTop(4), 630, 345);
    lblBBSInitString = label("lblBBSInitString", QStringLiteral("BBS Init String:"), 5);
    txtBBSInitString = dlg::Edit(this, "txtBBSInitString", kFieldLeft, RowTop(5), 3960);
    lblPGRInitString = label("lblPGRInitString", QStringLiteral("Pager Init String:"), 6);
    txtPGRInitString = dlg::Edit(this, "txtPGRInitString", kFieldLeft, RowTop(6), 3960);
    lblDialType = label("lblDialType", QStringLiteral("Dial Type:"), 7);
    cmbDialType = dlg::Combo(this, "cmbDialType", kFieldLeft, RowTop(7), 1500);
    lblVolume = label("lblVolume", QStringLiteral("Speaker Volume:"), 8);
    cmbVolume = dlg::Combo(this, "cmbVolume", kFieldLeft, RowTop(8), 1500);
    lblSpeaker = label("lblSpeaker", QStringLiteral("Speaker Control:"), 9);
    cmbSpeaker = dlg::Combo(this, "cmbSpeaker", kFieldLeft, RowTop(9), 3960);
    cmdSave = dlg::Button(this, "cmdSave", QStringLiteral("Save"), 1980, RowTop(10) + 120);
    cmdCancel = dlg::Button(this, "cmdCancel", QStringLiteral("Cancel"), 3540, RowTop(10) + 120);

    // Counts and seconds are whole numbers of the 16-bit range.
    txtRetries->setValidator(new QIntValidator(0, 32767, txtRetries));
    txtSeconds->setValidator(new QIntValidator(0, 32767, txtSeconds));

    // Any change of selection, whether by the user or by setCurrentIndex in Add and Delete,
    // switches the current profile at once.
    connect(cmbModem, &QComboBox::currentIndexChanged, this, [this] { cmbModem_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // finished comes for Save's accept, Cancel's reject and the close box alike, so Closed sees
    // every way out.
    connect(this, &QDialog::finished, this, [this](int result) { Closed(result); });
    InstallWindowKeys(this, {cmdSave, cmdCancel});
}

frmModem::~frmModem() = default;

void frmModem::Load()
{
    CentreOnScreen(this);
    // This is kept for Closed, because choosing another modem changes g_iModemIndex before Save.
    m_openingModemIndex = g_iModemIndex;
    QStringList ports{QStringLiteral("None")};
    // None is at position 0, and COM1 to COM8 follow at positions 1 to 8, so the stored port
    // number equals the COM number.
    for (int n = 1; n <= 8; ++n) ports << QStringLiteral("COM%1").arg(n);
    Fill(cmbCommPort, ports);
    Fill(cmbFlow, {QStringLiteral("None"), QStringLiteral("XON/XOFF"), QStringLiteral("RTS/CTS"), QStringLiteral("BOTH")});
    QStringList names;
    // The list gets one name per row from 0 to g_iLastModem, capped at the table's last row. With
    // g_iLastModem at 2 the list has three names; a negative value gives an empty list.
    for (int row = 0; row <= qMin<int>(g_iLastModem, kModemRows - 1); ++row) names << ProfileRow(row).Name;
    Fill(cmbModem, names);
    Fill(cmbDialType, {QStringLiteral("Tone"), QStringLiteral("Pulse")});
    Fill(cmbVolume, {QStringLiteral("Low"), QStringLiteral("Med"), QStringLiteral("Hi")});
    Fill(cmbSpeaker, {QStringLiteral("Off"), QStringLiteral("On Until Carrier Detected"), QStringLiteral("On Always"),
                      QStringLiteral("On Until CD except Dialing")});

    // Each list's position is its setting's value; a value outside the list selects nothing.
    options::SelectPosition(cmbCommPort, g_iCommPort);
    options::SelectPosition(cmbFlow, g_iFlowControl);
    options::SelectPosition(cmbModem, g_iModemIndex);
    options::SelectPosition(cmbDialType, g_iDialType);
    options::SelectPosition(cmbVolume, g_iSpeakerVolume);
    options::SelectPosition(cmbSpeaker, g_iSpeakerControl);
    txtRetries->setText(QString::number(g_iRetries));
    txtSeconds->setText(QString::number(g_iRetryDelay));
    // The strings are read through ProfileRow's clamp, so with g_iModemIndex at -1 the list
    // selects nothing yet the boxes show row 0's strings.
    txtBBSInitString->setText(ProfileRow(g_iModemIndex).BBSInitString);
    txtPGRInitString->setText(ProfileRow(g_iModemIndex).PGRInitString);
}

void frmModem::cmbModem_Click()
{
    const int row = cmbModem->currentIndex();
    // An emptied or deselected list leaves the boxes and the index as they are.
    if (row < 0) return;
    // The global changes here, not at Save; Closed puts it back on Cancel unless the table
    // changed.
    g_iModemIndex = static_cast<qint16>(row);
    txtBBSInitString->setText(ProfileRow(row).BBSInitString);
    txtPGRInitString->setText(ProfileRow(row).PGRInitString);
}

void frmModem::cmdAdd_Click()
{
    // Adding is refused once the last used row is already the highest one allowed.
    if (g_iLastModem >= kMaxModemProfiles - 1) {
        MsgBox(QStringLiteral("20 Modems Max"), vbOKOnly);
        return;
    }
    const QString name = InputBox(QStringLiteral("Enter name for new modem"));
    // A blank or whitespace-only name adds nothing.
    if (name.trimmed().isEmpty()) return;
    // A name StorableOrSay turns down also leaves the table and the list untouched.
    if (!StorableOrSay(name, QStringLiteral("modem name"))) return;
    g_iLastModem = static_cast<qint16>(g_iLastModem + 1);
    // The count goes up before the insert, so the new name lands at list position g_iLastModem,
    // matching its table row.
    cmbModem->insertItem(g_iLastModem, name);
    cmbModem->setCurrentIndex(g_iLastModem);  // loads the boxes from the table row
    // After the selection, the boxes hold the strings already stored in that row, and those are
    // written back along with the new name.
    ModemProfile& row = ProfileRow(g_iLastModem);
    row.Name = name;
    row.BBSInitString = txtBBSInitString->text();
    row.PGRInitString = txtPGRInitString->text();
    g_bDocumentModified = -1;
    // This is recorded so Closed keeps g_iModemIndex even on Cancel, since the table has already
    // changed.
    m_tableChanged = true;
}

void frmModem::cmdDelete_Click()
{
    const int row = cmbModem->currentIndex();
    // The question comes before the selection check. After No nothing happens; after Yes with no
    // modem selected, it only beeps.
    if (MsgBox(QStringLiteral("Delete ") + cmbModem->currentText() + QStringLiteral("?"), vbYesNo + vbExclamation) !=
        vbYes)
        return;
    if (row < 0) {
        Beep();
        return;
    }
    // The only profile stays, in the table and in the list.
    if (!DeleteModemEntry(row)) return;
    {
        // Signals are blocked so the removal and the deselection run no cmbModem_Click while the
        // row is gone.
        const QSignalBlocker quiet(cmbModem);
        cmbModem->removeItem(row);
        cmbModem->setCurrentIndex(-1);
    }
    g_bDocumentModified = -1;
    m_tableChanged = true;
    txtBBSInitString->clear();
    txtPGRInitString->clear();
    // Deleting any row but the first selects row 0 again, and its click handler reloads the boxes.
    // Deleting row 0 leaves nothing selected and the boxes empty, which is the case Save checks
    // for.
    if (row > 0) cmbModem->setCurrentIndex(0);
    // The index is set to 0 either way, including when the list shows nothing.
    g_iModemIndex = 0;
}

void frmModem::cmdSave_Click()
{
    // This decides both whether the init strings are checked and whether they are written.
    const bool profileShown = cmbModem->currentIndex() >= 0;
    if (profileShown && (!StorableOrSay(txtBBSInitString->text(), QStringLiteral("BBS Init String")) ||
                         !StorableOrSay(txtPGRInitString->text(), QStringLiteral("Pager Init String"))))
        return;
    // List positions become the settings; an empty list keeps its setting.
    TakePosition(g_iCommPort, cmbCommPort);
    TakePosition(g_iFlowControl, cmbFlow);
    TakePosition(g_iDialType, cmbDialType);
    TakePosition(g_iSpeakerVolume, cmbVolume);
    TakePosition(g_iSpeakerControl, cmbSpeaker);
    // A count beyond the 16-bit range keeps the setting there was.
    options::LeadingNumber(txtRetries->text(), g_iRetries);
    options::LeadingNumber(txtSeconds->text(), g_iRetryDelay);
    // With no profile shown (the first one just deleted) the boxes are empty
    // and belong to no row: they are not written over any profile.
    if (profileShown) {
        ModemProfile& row = ProfileRow(g_iModemIndex);
        row.BBSInitString = txtBBSInitString->text();
        row.PGRInitString = txtPGRInitString->text();
    }
    try {
        // The new flow control is applied to the port straight away. A CommError is shown but does
        // not stop the save, and the dialog still accepts with the settings stored.
        ModemPort().setHandshaking(g_iFlowControl);
    } catch (const CommError& e) {
        MsgBox(e.text(), vbOKOnly);
    }
    g_bDocumentModified = -1;
    accept();
}

void frmModem::cmdCancel_Click()
{
    reject();
}

void frmModem::Closed(int result)
{
    // Cancel or the close box without table edits restores the modem chosen at opening. After Add
    // or Delete, the index stays where the table edit left it.
    if (result != QDialog::Accepted && !m_tableChanged) g_iModemIndex = m_openingModemIndex;
}
