// The schedule dialog: its opening values from a document, the checks of Save
// with their messages in order, and what Save and Cancel store.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "dialogs/frmSchedule.h"

using namespace dialogfixtures;

namespace {

// Each test starts from the fixture document. TearDown closes any schedule dialog still loaded
// before the globals go back to their start-up values, so no window or setting carries into the
// next test.
class ScheduleDialogTest : public ::testing::Test {
protected:
    void SetUp() override { LoadFixtureDocument(); }
    void TearDown() override
    {
        Unload(frmSchedule::Loaded());
        RestoreStartupState();
    }

    // ShowSchedule hands back the dialog already loaded when there is one, as
    // OpeningTwiceShowsTheSameWindow checks. A test that needs fresh values from the document must
    // unload it first.
    static frmSchedule* Open() { return frmSchedule::ShowSchedule(); }

    // Collects the text of each message box raised during a test. prompts() lists them in order,
    // and clear() empties the list between table cases.
    testenv::ScriptedBoxes boxes;
};

// Visibility is judged relative to the dialog's own top-level window, so a box the dialog hid
// reads "hidden" whether or not the window is on screen. Words rather than a bool make failures
// readable.
QString Shown(const QWidget* w)
{
    return w->isVisibleTo(w->window()) ? QStringLiteral("shown") : QStringLiteral("hidden");
}

} // namespace

TEST_F(ScheduleDialogTest, OpensWithTheDocumentsSchedule)
{
    frmSchedule* f = Open();
    EXPECT_EQ(f->windowTitle(), "Update Schedule");
    // These are the check states the fixture document opens with: Wednesday and the midday update
    // are off, and every other day and update is on.
    const struct {
        QCheckBox* box;
        bool checked;
    } checks[] = {{f->chkMonday, true},  {f->chkTuesday, true},   {f->chkWednesday, false},
                  {f->chkThursday, true}, {f->chkFriday, true},    {f->chkMktOpen, true},
                  {f->chkMktMidday, false}, {f->chkMktClose, true}, {f->chkOther, true}};
    for (const auto& c : checks) EXPECT_EQ(c.box->isChecked(), c.checked) << qPrintable(c.box->objectName());
    // The midday time box starts hidden because its check box is off. The frequency, start and
    // stop boxes show because chkOther is on.
    const struct {
        QLineEdit* box;
        const char* text;
        const char* shown;
    } texts[] = {{f->mskOpenTime, "9:30 am", "shown"},    {f->mskMiddayTime, "12:00 pm", "hidden"},
                 {f->mskCloseTime, "4:05 pm", "shown"},   {f->mskStartTime, "10:00 am", "shown"},
                 {f->mskStopTime, "3:30 pm", "shown"},    {f->txtFrequency, "30", "shown"}};
    for (const auto& t : texts) {
        EXPECT_EQ(t.box->text(), t.text) << qPrintable(t.box->objectName());
        EXPECT_EQ(Shown(t.box), t.shown) << qPrintable(t.box->objectName());
    }
    // Opening with valid settings raises no message box.
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(ScheduleDialogTest, TimeBoxesFollowTheirCheckBoxes)
{
    // With the periodic flag cleared before opening, the frequency, start and stop boxes and their
    // four labels start hidden. One click on chkOther must then show all seven.
    g_bPeriodic = 0;
    frmSchedule* f = Open();
    const QList<QWidget*> periodic{f->txtFrequency, f->mskStartTime, f->mskStopTime, f->lblStart,
                                   f->lblStop,      f->Label1,       f->Label2};
    for (QWidget* w : periodic) EXPECT_EQ(Shown(w), "hidden") << qPrintable(w->objectName());
    f->chkOther->click();
    for (QWidget* w : periodic) EXPECT_EQ(Shown(w), "shown") << qPrintable(w->objectName());
    // The midday box starts hidden in the fixture, so one click shows it. Open and close start
    // checked, so one click hides their boxes.
    f->chkMktMidday->click();
    EXPECT_EQ(Shown(f->mskMiddayTime), "shown");
    f->chkMktOpen->click();
    EXPECT_EQ(Shown(f->mskOpenTime), "hidden");
    f->chkMktClose->click();
    EXPECT_EQ(Shown(f->mskCloseTime), "hidden");
}

TEST_F(ScheduleDialogTest, SaveStoresEveryFieldAndMarksTheDocument)
{
    frmSchedule* f = Open();
    // Each click toggles the fixture state: Monday on→off, Wednesday off→on, open on→off, midday
    // off→on, periodic on→off. Flags store on as -1 and off as 0, which gives the expected row
    // below.
    f->chkMonday->click();
    f->chkWednesday->click();
    f->chkMktOpen->click();
    f->chkMktMidday->click();
    f->chkOther->click();
    f->mskOpenTime->setText("9:45 am");
    f->mskMiddayTime->setText("12:30");
    // The close time is not a time at all, yet Save stores it, because only start and stop are
    // checked.
    f->mskCloseTime->setText("not checked");
    f->mskStartTime->setText("9:00 AM");
    f->mskStopTime->setText("16:00");
    // Save reads the leading number of the frequency text, so "15 minutes" is stored as 15.
    f->txtFrequency->setText("15 minutes");
    f->cmdSave->click();

    EXPECT_TRUE(boxes.prompts().isEmpty());
    // -1 is the document's true value for a flag.
    EXPECT_EQ(g_bDocumentModified, -1);
    const qint16 flags[] = {g_bMonday,   g_bTuesday,      g_bWednesday,   g_bThursday, g_bFriday,
                            g_bMarketOpen, g_bMarketMidday, g_bMarketClose, g_bPeriodic};
    const qint16 expected[] = {0, -1, -1, -1, -1, 0, -1, -1, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(flags[i], expected[i]) << i;
    // Times are kept exactly as typed; only start and stop have to read as times.
    EXPECT_EQ(g_sOpenTime, "9:45 am");
    EXPECT_EQ(g_sMiddayTime, "12:30");
    EXPECT_EQ(g_sCloseTime, "not checked");
    EXPECT_EQ(g_sStartTime, "9:00 AM");
    EXPECT_EQ(g_sStopTime, "16:00");
    EXPECT_EQ(g_iFrequency, 15);
    // Flushes pending deferred deletions so the dialog that Save closed is gone before Loaded() is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSchedule::Loaded(), nullptr);
}

TEST_F(ScheduleDialogTest, SaveChecksAndTheirMessagesInOrder)
{
    const QString order = "Start time must be less than Stop time.";
    const QString quote =
        "The Market Open time cannot contain a double quote (\") or a character outside the Western European "
        "character set.";
    const QString atLeastOne = "Frequency must be at least 1 minute.";
    const QString notRecommended = "It is not recommended to update less than 5 minutes...";
    // Each case types open, start, stop and frequency into the fixture dialog. It then expects
    // exactly the listed prompts, whether Save stored, and the frequency left in the document (30
    // in the fixture).
    const struct Case {
        const char* name;
        const char* open;
        const char* start;
        const char* stop;
        const char* frequency;
        QStringList prompts;
        bool saved;
        qint16 frequencyAfter;
    } cases[] = {
        {"equal start and stop", "9:30 am", "9:00 am", "9:00 am", "30", {}, true, 30},
        {"start after stop", "9:30 am", "4:00 pm", "9:00 am", "30", {order}, false, 30},
        {"start not a time", "9:30 am", "abc", "3:30 pm", "30", {order}, false, 30},
        {"stop empty", "9:30 am", "10:00 am", "", "30", {order}, false, 30},
        {"order before frequency", "9:30 am", "4:00 pm", "9:00 am", "0", {order}, false, 30},
        {"double quote in a time", "9:30\" am", "9:00 am", "3:00 pm", "30", {quote}, false, 30},
        {"quote before frequency", "9:30\"", "9:00 am", "3:00 pm", "0", {quote}, false, 30},
        {"frequency 0", "9:30 am", "9:00 am", "3:00 pm", "0", {atLeastOne}, false, 30},
        {"frequency not a number", "9:30 am", "9:00 am", "3:00 pm", "abc", {atLeastOne}, false, 30},
        {"frequency negative", "9:30 am", "9:00 am", "3:00 pm", "-5", {atLeastOne}, false, 30},
        {"frequency a half rounds to 0", "9:30 am", "9:00 am", "3:00 pm", "0.5", {atLeastOne}, false, 30},
        {"frequency 1.5 rounds to 2", "9:30 am", "9:00 am", "3:00 pm", "1.5", {notRecommended}, true, 2},
        {"frequency 3 is stored with a warning", "9:30 am", "9:00 am", "3:00 pm", "3", {notRecommended}, true, 3},
        {"frequency beyond 16 bits keeps the old one", "9:30 am", "9:00 am", "3:00 pm", "99999", {}, true, 30},
    };
    // Once one check fails, the later ones raise nothing: a bad order hides a zero frequency, and
    // so does a quote. Halves round to even, so 0.5 becomes 0 and fails the at-least-1 check,
    // while 1.5 becomes 2 and only warns. 99999 does not fit 16 bits: Save closes with no prompt,
    // but the old 30 stays. Equal start and stop pass, and a start that is not a time or an empty
    // stop gets the order message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reloads the document and empties the prompt list, so neither values nor
        // messages from the previous case leak in.
        LoadFixtureDocument();
        boxes.clear();
        frmSchedule* f = Open();
        f->mskOpenTime->setText(c.open);
        f->mskStartTime->setText(c.start);
        f->mskStopTime->setText(c.stop);
        f->txtFrequency->setText(c.frequency);
        // Friday starts checked. Unchecking it shows whether Save stored the check boxes: 0 after
        // a save, still -1 after a refused one.
        f->chkFriday->click();
        f->cmdSave->click();
        // Delivering deferred deletes first lets Loaded() return nullptr for a saved dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(boxes.prompts(), c.prompts);
        EXPECT_EQ(g_iFrequency, c.frequencyAfter);
        if (c.saved) {
            EXPECT_EQ(frmSchedule::Loaded(), nullptr);
            EXPECT_EQ(g_bDocumentModified, -1);
            EXPECT_EQ(g_bFriday, 0);
            EXPECT_EQ(g_sStartTime, c.start);
        } else {
            // Nothing is stored and the dialog stays open for a correction.
            ASSERT_NE(frmSchedule::Loaded(), nullptr);
            EXPECT_TRUE(frmSchedule::Loaded()->isVisible());
            EXPECT_EQ(g_bDocumentModified, 0);
            EXPECT_EQ(g_bFriday, -1);
            EXPECT_EQ(g_sOpenTime, "9:30 am");
            EXPECT_EQ(g_sStartTime, "10:00 am");
            // A refused dialog stays loaded, and Open() would hand it back with this case's text.
            // It is closed so the next case starts from the document.
            Unload(frmSchedule::Loaded());
        }
    }
}

TEST_F(ScheduleDialogTest, CancelStoresNothing)
{
    frmSchedule* f = Open();
    f->chkMonday->click();
    f->mskStartTime->setText("11:00 am");
    f->txtFrequency->setText("5");
    // Cancel leaves Monday on (-1), the start time at the fixture's 10:00 am, the frequency at 30
    // and the document unmodified.
    f->cmdCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSchedule::Loaded(), nullptr);
    EXPECT_EQ(g_bMonday, -1);
    EXPECT_EQ(g_sStartTime, "10:00 am");
    EXPECT_EQ(g_iFrequency, 30);
    EXPECT_EQ(g_bDocumentModified, 0);
}

TEST_F(ScheduleDialogTest, AFrequencyBelowOneOpensAsSixty)
{
    // A stored frequency of 0 is below the minimum of 1.
    g_iFrequency = 0;
    frmSchedule* f = Open();
    EXPECT_EQ(f->txtFrequency->text(), "60");
    f->cmdCancel->click();
    // The setting itself became 60, without marking the document.
    EXPECT_EQ(g_iFrequency, 60);
    EXPECT_EQ(g_bDocumentModified, 0);
}

TEST_F(ScheduleDialogTest, OpeningTwiceShowsTheSameWindow)
{
    frmSchedule* f = Open();
    f->mskStartTime->setText("typed, not saved");
    // A second Open() returns the same loaded window untouched, keeping the unsaved text typed
    // into it.
    EXPECT_EQ(Open(), f);
    EXPECT_EQ(f->mskStartTime->text(), "typed, not saved");
}
