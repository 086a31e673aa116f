// The modem dialog: opening values from a document, Save and Cancel, the
// profile table through Add and Del (the table and "20 Modems Max" agree; a
// deleted first profile never blanks another), and the flow control reaching
// an open serial line.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "dialogs/frmModem.h"
#include "model/ModemTable.h"
#include "platform/SerialComm.h"
#include "support/FakeModem.h"
#include "update/COMM.h"
#include "update/ModemPort.h"

using namespace dialogfixtures;

namespace {

// Each test starts from the fixture document loaded into the globals. Teardown unloads any dialog
// still open and then restores the startup state, so profile edits made by one test are gone
// before the next test runs.
class ModemDialogTest : public ::testing::Test {
protected:
    // The path is kept so a test can save the edited document back to the same file and load it
    // again.
    void SetUp() override { path = LoadFixtureDocument(); }
    void TearDown() override
    {
        // form is a QPointer, so it reads as null once the dialog object has been destroyed, for
        // example after Save or Cancel closed it.
        Unload(form);
        RestoreStartupState();
    }

    // Any earlier instance is unloaded first. A test that opens the dialog a second time therefore
    // checks a fresh Load that reads the globals again, not a dialog that still holds earlier
    // edits.
    frmModem* Open()
    {
        Unload(form);
        form = new frmModem;
        form->Load();
        return form;
    }
    // The profiles as "name|BBS|PGR", rows 0 to g_iLastModem.
    static QStringList Profiles()
    {
        // The bound is inclusive, so the row count is g_iLastModem + 1. The fixture's four
        // profiles give g_iLastModem 3. An empty init string shows as nothing between the bars, as
        // in "Field Modem||".
        QStringList rows;
        for (int i = 0; i <= g_iLastModem; ++i) {
            // g_Modems is indexed by std::size_t, hence the cast from the int loop counter.
            const ModemProfile& p = g_Modems[static_cast<std::size_t>(i)];
            rows << p.Name + "|" + p.BBSInitString + "|" + p.PGRInitString;
        }
        return rows;
    }
    static QStringList Items(const QComboBox* list)
    {
        QStringList items;
        // Texts are collected in list order, so a comparison checks both content and order.
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items;
    }

    QString path;
    QPointer<frmModem> form;
    testenv::ScriptedBoxes boxes;
};

// The fixture's profile rows in Profiles() format, in stored order; kHayes is row 2, the profile
// the document selects.
const QString kStored = "Stored Profile|ATZ|ATZ";
const QString kFactory = "Factory Settings|AT&F|AT&F";
const QString kHayes = "Hayes Compatible|AT&F E0 V1 &D2 &C1|AT&F E0 V1 &D2 &C1 &Q0";
const QString kPocket = "Pocket Modem 56K|ATZ0|AT&F1 E0";

} // namespace

TEST_F(ModemDialogTest, OpensWithTheDocumentsModemSettings)
{
    frmModem* f = Open();
    EXPECT_EQ(f->windowTitle(), "Modem Settings");
    // The port list starts with "None", so index 2 is "COM2", the port the document stores as 2.
    EXPECT_EQ(Items(f->cmbCommPort), (QStringList{"None", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
    EXPECT_EQ(Items(f->cmbFlow), (QStringList{"None", "XON/XOFF", "RTS/CTS", "BOTH"}));
    EXPECT_EQ(Items(f->cmbModem), (QStringList{"Stored Profile", "Factory Settings", "Hayes Compatible", "Pocket Modem 56K"}));
    EXPECT_EQ(Items(f->cmbSpeaker), (QStringList{"Off", "On Until Carrier Detected", "On Always", "On Until CD except Dialing"}));
    // Each list is checked by both index and text, so a list whose items shifted fails even when
    // the index still matches.
    const struct {
        QComboBox* list;
        int position;
        const char* text;
    } lists[] = {{f->cmbCommPort, 2, "COM2"},     {f->cmbFlow, 2, "RTS/CTS"}, {f->cmbModem, 2, "Hayes Compatible"},
                 {f->cmbDialType, 1, "Pulse"},    {f->cmbVolume, 1, "Med"},
                 {f->cmbSpeaker, 3, "On Until CD except Dialing"}};
    for (const auto& l : lists) {
        EXPECT_EQ(l.list->currentIndex(), l.position) << qPrintable(l.list->objectName());
        EXPECT_EQ(l.list->currentText(), l.text) << qPrintable(l.list->objectName());
    }
    EXPECT_EQ(f->txtRetries->text(), "3");
    EXPECT_EQ(f->txtSeconds->text(), "45");
    EXPECT_EQ(f->txtBBSInitString->text(), "AT&F E0 V1 &D2 &C1");
    EXPECT_EQ(f->txtPGRInitString->text(), "AT&F E0 V1 &D2 &C1 &Q0");
    // With the fixture's values, opening shows no message box.
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(ModemDialogTest, OpensModalAndReturnsWhenClosed)
{
    int result = -1;
    // WithModal runs the first lambda, which blocks inside ShowModal. It hands the modal widget to
    // the second lambda, which presses Save so that ShowModal returns Accepted.
    WithModal([&] { result = frmModem::ShowModal(); },
              [](QWidget* modal) {
                  EXPECT_EQ(modal->objectName(), "frmModem");
                  modal->findChild<QPushButton*>("cmdSave")->click();
              });
    EXPECT_EQ(result, QDialog::Accepted);
    // -1 is the "modified" value. Save marks the document even when no field changed.
    EXPECT_EQ(g_bDocumentModified, -1);
}

TEST_F(ModemDialogTest, SaveTakesEveryFieldAndMarksTheDocument)
{
    frmModem* f = Open();
    f->cmbCommPort->setCurrentIndex(4);
    f->cmbFlow->setCurrentIndex(1);
    f->txtRetries->setText("5");
    f->txtSeconds->setText("10");
    // Picking a profile sets g_iModemIndex at once and fills the init boxes from that row, before
    // any Save.
    f->cmbModem->setCurrentIndex(3);
    EXPECT_EQ(g_iModemIndex, 3);
    EXPECT_EQ(f->txtPGRInitString->text(), "AT&F1 E0");
    f->txtPGRInitString->setText("AT&F1 E0 X4");
    f->cmbDialType->setCurrentIndex(0);
    f->cmbVolume->setCurrentIndex(2);
    f->cmbSpeaker->setCurrentIndex(0);
    f->cmdSave->click();

    EXPECT_TRUE(boxes.prompts().isEmpty());
    EXPECT_EQ(g_iCommPort, 4);
    EXPECT_EQ(g_iFlowControl, 1);
    EXPECT_EQ(g_iRetries, 5);
    EXPECT_EQ(g_iRetryDelay, 10);
    EXPECT_EQ(g_iModemIndex, 3);
    EXPECT_EQ(g_iDialType, 0);
    EXPECT_EQ(g_iSpeakerVolume, 2);
    EXPECT_EQ(g_iSpeakerControl, 0);
    // Save writes the box text into the selected row (3) only; the other three rows are untouched.
    EXPECT_EQ(Profiles(), (QStringList{kStored, kFactory, kHayes, "Pocket Modem 56K|ATZ0|AT&F1 E0 X4"}));
    EXPECT_EQ(g_bDocumentModified, -1);
    // "Off" and "Hi" end the next init command.
    EXPECT_EQ(InitCommand(g_Modems[3].PGRInitString), "AT&F1 E0 X4 M0 L3");
}

TEST_F(ModemDialogTest, CancelTakesNoFieldAndKeepsTheChosenProfile)
{
    frmModem* f = Open();
    f->cmbCommPort->setCurrentIndex(5);
    f->cmbModem->setCurrentIndex(0);
    f->txtBBSInitString->setText("changed");
    f->cmdCancel->click();
    EXPECT_EQ(g_iCommPort, 2);
    // Picking a profile sets g_iModemIndex immediately, yet after Cancel it reads the document's 2
    // again and no row took the edited BBS text.
    EXPECT_EQ(g_iModemIndex, 2);
    EXPECT_EQ(Profiles(), (QStringList{kStored, kFactory, kHayes, kPocket}));
    EXPECT_EQ(g_bDocumentModified, 0);
}

TEST_F(ModemDialogTest, DeletingTheFirstProfileNeverBlanksAnother)
{
    frmModem* f = Open();
    f->cmbModem->setCurrentIndex(0);
    // The scripted box answers Yes to the confirmation that Delete raises.
    boxes.answer(vbYes);
    f->cmdDelete->click();
    ASSERT_EQ(boxes.asked().size(), 1);
    EXPECT_EQ(boxes.asked()[0].prompt, "Delete Stored Profile?");
    EXPECT_EQ(boxes.asked()[0].style, vbYesNo + vbExclamation);
    // After the delete nothing is selected and both boxes are blank, while g_iModemIndex stays 0.
    // The Save that follows must not write those blanks into "Factory Settings", which has moved
    // into row 0.
    EXPECT_EQ(f->cmbModem->currentIndex(), -1);
    EXPECT_TRUE(f->txtBBSInitString->text().isEmpty());
    EXPECT_TRUE(f->txtPGRInitString->text().isEmpty());
    EXPECT_EQ(g_iModemIndex, 0);
    f->cmdSave->click();
    EXPECT_EQ(Profiles(), (QStringList{kFactory, kHayes, kPocket}));

    // Saved with the document and opened again: the others are intact.
    ASSERT_TRUE(SavePortfolioFile(path, QString()));
    // The globals are reset so the table that follows can come only from the saved file.
    RestoreGlobalStartupValues();
    ASSERT_EQ(LoadPortfolioFile(path), DocumentLoad::Current);
    EXPECT_EQ(Profiles(), (QStringList{kFactory, kHayes, kPocket}));
    f = Open();
    EXPECT_EQ(Items(f->cmbModem), (QStringList{"Factory Settings", "Hayes Compatible", "Pocket Modem 56K"}));
    // The reopened dialog selects row 0, now "Factory Settings", and shows its pager string
    // "AT&F".
    EXPECT_EQ(f->cmbModem->currentIndex(), 0);
    EXPECT_EQ(f->txtPGRInitString->text(), "AT&F");
}

TEST_F(ModemDialogTest, DeleteCases)
{
    // In the cases, deleting any selected row moves the selection to row 0 and shows that row's
    // pager string "ATZ". A No answer changes nothing. No selection still asks, with an empty
    // name, beeps once and removes nothing.
    const struct Case {
        const char* name;
        int selected;  // -1: none
        int answer;
        QStringList prompts;
        int beeps;
        QStringList profiles;
        int selectedAfter;
        const char* pgrShown;
    } cases[] = {
        {"a later profile", 2, vbYes, {"Delete Hayes Compatible?"}, 0, {kStored, kFactory, kPocket}, 0, "ATZ"},
        {"the last profile", 3, vbYes, {"Delete Pocket Modem 56K?"}, 0, {kStored, kFactory, kHayes}, 0, "ATZ"},
        {"answered No", 1, vbNo, {"Delete Factory Settings?"}, 0, {kStored, kFactory, kHayes, kPocket}, 1, "AT&F"},
        {"nothing selected", -1, vbYes, {"Delete ?"}, 1, {kStored, kFactory, kHayes, kPocket}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is reloaded for each case because the previous case may have removed a row.
        LoadFixtureDocument();
        boxes.clear();
        frmModem* f = Open();
        f->cmbModem->setCurrentIndex(c.selected);
        // With no selection, the pager box is cleared by hand so that its expected empty text does
        // not depend on what opening showed.
        if (c.selected < 0) f->txtPGRInitString->clear();
        boxes.answer(c.answer);
        f->cmdDelete->click();
        EXPECT_EQ(boxes.prompts(), c.prompts);
        EXPECT_EQ(boxes.beeps(), c.beeps);
        EXPECT_EQ(Profiles(), c.profiles);
        EXPECT_EQ(f->cmbModem->count(), c.profiles.size());
        EXPECT_EQ(f->cmbModem->currentIndex(), c.selectedAfter);
        EXPECT_EQ(f->txtPGRInitString->text(), c.pgrShown);
        // The document is marked changed exactly when a row went, leaving 3. No or no selection
        // leaves it at 0.
        EXPECT_EQ(g_bDocumentModified, c.profiles.size() == 3 ? -1 : 0);
    }
}

TEST_F(ModemDialogTest, TheOnlyProfileStays)
{
    // These globals are set before Open because Load reads the table size and the selection from
    // them.
    g_iLastModem = 0;
    g_iModemIndex = 0;
    frmModem* f = Open();
    boxes.answer(vbYes);
    f->cmdDelete->click();
    // The confirmation still comes first; only after Yes does "No Entries" refuse to remove the
    // sole profile.
    EXPECT_EQ(boxes.prompts(), (QStringList{"Delete Stored Profile?", "No Entries"}));
    EXPECT_EQ(Profiles(), QStringList{kStored});
    EXPECT_EQ(Items(f->cmbModem), QStringList{"Stored Profile"});
    EXPECT_EQ(f->cmbModem->currentIndex(), 0);
    EXPECT_EQ(g_bDocumentModified, 0);
}

TEST_F(ModemDialogTest, AddStartsAProfileThatCancelKeeps)
{
    frmModem* f = Open();
    // An empty answer from the input box counts as Cancel, so no row is added and g_iLastModem
    // stays 3.
    boxes.answerInput("");  // Cancel in the input box
    f->cmdAdd->click();
    EXPECT_EQ(g_iLastModem, 3);
    boxes.answerInput("Field Modem");
    f->cmdAdd->click();
    EXPECT_EQ(boxes.inputPrompts(), (QStringList{"Enter name for new modem", "Enter name for new modem"}));
    // A named Add appends row 4, selects it, and marks the document changed at once, without Save.
    EXPECT_EQ(g_iLastModem, 4);
    EXPECT_EQ(g_iModemIndex, 4);
    EXPECT_EQ(f->cmbModem->currentText(), "Field Modem");
    EXPECT_TRUE(f->txtPGRInitString->text().isEmpty());  // a row never used
    EXPECT_EQ(g_bDocumentModified, -1);
    // Cancel does not undo Add: the new row stays, with both init strings empty, and stays
    // selected.
    f->cmdCancel->click();
    EXPECT_EQ(Profiles(), (QStringList{kStored, kFactory, kHayes, kPocket, "Field Modem||"}));
    EXPECT_EQ(g_iModemIndex, 4);
}

TEST_F(ModemDialogTest, TwentyProfilesAtMost)
{
    frmModem* f = Open();
    // The loop clicks Add kMaxModemProfiles - 3 times, growing the table from 4 rows. The last
    // click finds it full and shows the message without asking for a name, so there is one input
    // prompt fewer than clicks.
    for (int n = 5; n <= kMaxModemProfiles + 1; ++n) {
        boxes.answerInput(QStringLiteral("Modem %1").arg(n));
        f->cmdAdd->click();
    }
    EXPECT_EQ(g_iLastModem, kMaxModemProfiles - 1);
    EXPECT_EQ(f->cmbModem->count(), kMaxModemProfiles);
    EXPECT_EQ(boxes.prompts(), QStringList{"20 Modems Max"});
    EXPECT_EQ(boxes.inputPrompts().size(), kMaxModemProfiles - 4);

    // A document that holds one profile more loads whole and refuses another.
    g_iLastModem = kModemRows - 1;
    // Load lists every row of the larger table, not just the first kMaxModemProfiles.
    f = Open();
    EXPECT_EQ(f->cmbModem->count(), kModemRows);
    boxes.clear();
    f->cmdAdd->click();
    EXPECT_EQ(boxes.prompts(), QStringList{"20 Modems Max"});
    // Add refuses at or above the limit, not only at it, so the oversized table keeps its size.
    EXPECT_EQ(g_iLastModem, kModemRows - 1);
}

TEST_F(ModemDialogTest, TextsTheDocumentCannotHoldAreRefusedWhereTyped)
{
    frmModem* f = Open();
    boxes.answerInput("The \"Best\" Modem");
    f->cmdAdd->click();
    // The name containing a double quote is refused when Add takes it, so no row is appended.
    EXPECT_EQ(g_iLastModem, 3);
    f->txtPGRInitString->setText("AT\"Z");
    // The pager string is checked on Save, and the refusal leaves every profile as it was.
    f->cmdSave->click();
    EXPECT_EQ(boxes.prompts(),
              (QStringList{"The modem name cannot contain a double quote (\") or a character outside the Western "
                           "European character set.",
                           "The Pager Init String cannot contain a double quote (\") or a character outside the "
                           "Western European character set."}));
    EXPECT_EQ(Profiles(), (QStringList{kStored, kFactory, kHayes, kPocket}));
    EXPECT_EQ(g_bDocumentModified, 0);
    // Pending deferred deletes are flushed, so a dialog that the refused Save had scheduled for
    // deletion would be gone by the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form.isNull());  // still open for a correction
}

TEST_F(ModemDialogTest, FlowControlReachesTheOpenSerialLine)
{
    // A fake device on port 2 answers at the other end of the serial line, and reports the flow
    // control the line applied.
    testenv::FakeModem modem("{}", 2);
    ASSERT_TRUE(modem.started());
    SerialComm line;
    // Registering the line lets the dialog's Save reach the open port, not just the global.
    SetModemPort(&line);
    line.setCommPort(2);
    line.setPortOpen(true);
    ASSERT_TRUE(line.portOpen());
    EXPECT_EQ(modem.lineFlowControl(), 0);
    // In this order each value differs from the one before, and the last returns to none, so every
    // Save has to change the line.
    for (int flow : {1, 2, 3, 0}) {
        frmModem* f = Open();
        f->cmbFlow->setCurrentIndex(flow);
        f->cmdSave->click();
        EXPECT_EQ(g_iFlowControl, flow);
        EXPECT_EQ(line.handshaking(), flow);
        EXPECT_EQ(modem.lineFlowControl(), flow) << flow;
    }
    // The port is closed and unregistered before the local SerialComm goes out of scope, so later
    // code cannot reach a destroyed object.
    line.setPortOpen(false);
    SetModemPort(nullptr);
}
