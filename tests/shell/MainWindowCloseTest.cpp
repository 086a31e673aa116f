// Closing the program: the save question, what is given up at the end, and a
// close while an update runs.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include "HTTP/ICHTTP.h"
#include "dialogs/frmMail.h"
#include "dialogs/frmQuotes1.h"
#include "ShellFixture.h"
#include "model/PortfolioDocument.h"
#include "shell/frmMain.h"
#include "support/FakeDialUp.h"
#include "support/FakeModem.h"
#include "update/RAS.h"
#include "update/CommRun.h"
#include "update/ProgressWindow.h"

namespace {

// The tests use window, folder, boxes and dialogs from the RunningProgram base; each test starts
// with that window loaded.
class MainWindowClose : public shelltest::RunningProgram {
protected:
    // The open document with a change not yet saved.
    void ChangeDocument()
    {
        // The ticker "CHANGED" is the marker later searched for, quoted, in whichever file should
        // hold the change.
        g_iPortfolioCount = 1;
        g_Portfolio[0].Ticker = "CHANGED";
        // -1 is the value a refused close must leave in place (checked at the end of each case
        // that keeps the program running).
        g_bDocumentModified = -1;
    }

    // The titled document in the test folder; after each case it is replaced with the shipped copy
    // so the next case starts from the same bytes.
    QString Document() const { return folder + "/DEFAULT.PGR"; }
};

TEST_F(MainWindowClose, UnsavedChangesAreAskedAbout)
{
    struct Case {
        const char* name;
        bool untitled;
        // A zero answer also means the document is left unchanged, because ChangeDocument runs
        // only for a nonzero answer.
        int answer;           // 0: no question expected
        const char* saveAs;   // the Save As dialog's answer ("" = cancelled)
        const char* written;  // the file that holds the change afterwards ("" = none)
        bool closes;
    };
    const Case cases[] = {
        {"unchanged: no question", false, 0, "", "", true},
        {"Yes: the titled document is saved", false, vbYes, "", "/DEFAULT.PGR", true},
        {"Yes: an untitled document is saved under the chosen name", true, vbYes, "/chosen.pgr", "/chosen.pgr", true},
        {"Yes: the name dialog cancelled keeps the program running", true, vbYes, "", "", false},
        {"No: nothing is written", false, vbNo, "", "", true},
        {"Cancel keeps the program running", false, vbCancel, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so a window closed by one case does not carry over into
        // the next.
        window = std::make_unique<frmMain>();
        ASSERT_TRUE(window->Load());
        QSignalSpy unloaded(window.get(), &frmMain::unloaded);
        // This snapshot is compared afterwards whenever a case expects nothing to be written.
        const QByteArray before = ReadFile(Document());
        // New makes the document untitled, so Yes has to go through the Save As dialog.
        if (c.untitled) window->mnuNew_Click();
        if (c.answer) ChangeDocument();
        boxes.clear();
        if (c.answer) boxes.answer(c.answer);
        dialogs.clear();
        // An empty saveAs gives the dialog a null answer, which stands for Cancel.
        if (c.untitled) dialogs.answer(QString(c.saveAs).isEmpty() ? QString() : folder + c.saveAs);
        g_bCancelRequested = true;  // every close request starts from a clear flag

        // close() returns whether the window actually went, which must match c.closes.
        EXPECT_EQ(window->close(), c.closes);

        if (c.answer) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.asked().first().prompt, "Save File Before Exiting?");
            EXPECT_EQ(boxes.asked().first().buttons(), vbYesNoCancel);
            EXPECT_EQ(boxes.asked().first().icon(), vbQuestion);
        } else {
            EXPECT_EQ(boxes.count(), 0);
        }
        if (c.untitled) {
            ASSERT_EQ(dialogs.asked().size(), 1);
            EXPECT_EQ(dialogs.asked().first().title, "Save File As");
        }
        const QString written = QString::fromLatin1(c.written);
        if (written.isEmpty()) {
            EXPECT_EQ(ReadFile(Document()), before);
        } else {
            EXPECT_TRUE(ReadFile(folder + written).contains("\"CHANGED\""));
            // Only a name chosen in Save As changes the caption; for example "/chosen.pgr" gives
            // "Quorvane - " followed by the folder and "/chosen.pgr".
            if (written != "/DEFAULT.PGR") {
                EXPECT_EQ(window->windowTitle(), "Quorvane - " + folder + written);
            }
        }
        EXPECT_EQ(window->IsUnloaded(), c.closes);
        EXPECT_EQ(unloaded.count(), c.closes ? 1 : 0);
        // The flag set before close() stays set only when the close is refused.
        EXPECT_EQ(g_bCancelRequested, !c.closes);
        if (!c.closes) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(g_bDocumentModified, -1);
        }
        QFile::remove(folder + "/chosen.pgr");
        QFile::remove(Document());
        QFile::copy(ShippedDataDir() + "/DEFAULT.PGR", Document());
    }
}

TEST_F(MainWindowClose, ASaveThatFailsKeepsTheProgramRunningWithTheChanges)
{
    ChangeDocument();
    // A folder that does not exist makes the save fail with error 76.
    g_sDocumentPath = folder + "/gone/DEFAULT.PGR";
    boxes.answer(vbYes);
    EXPECT_FALSE(window->close());
    // Two boxes appear: first the save question, then the write error.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.asked().at(1).prompt, "ERROR 76: That path doesn't exist.\n\nThe file " + folder +
                                              "/gone/DEFAULT.PGR cannot be written: its folder does not exist.");
    EXPECT_FALSE(window->IsUnloaded());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(g_bDocumentModified, -1);
    EXPECT_TRUE(g_bCancelRequested);

    // Saved elsewhere, it closes.
    g_sDocumentPath = Document();
    // The document is still modified, so the second close asks again and needs a fresh Yes.
    boxes.answer(vbYes);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(ReadFile(Document()).contains("\"CHANGED\""));
}

TEST_F(MainWindowClose, UnloadGivesUpTheProgramWideObjects)
{
    ASSERT_NE(g_StoredNews, nullptr);
    ASSERT_NE(g_HTTP, nullptr);
    StatusWindow().Load();
    LoadRas();
    window->LoadQuoteViewer();  // as a document of an Internet quote service does
    ASSERT_NE(frmQuotes1::Loaded(), nullptr);
    EXPECT_FALSE(frmQuotes1::Loaded()->isVisible());
    g_iMailCount = 1;
    ASSERT_NE(frmMail::ShowViewer(), nullptr);
    // With news.dat removed first, its presence after the close shows that the news store wrote it
    // while being given up.
    QFile::remove(folder + "/news.dat");
    EXPECT_TRUE(window->close());
    // Runs pending deleteLater deletions, so windows closed during unload are gone before Loaded()
    // is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmQuotes1::Loaded(), nullptr);
    EXPECT_EQ(frmMail::Loaded(), nullptr);
    EXPECT_EQ(g_HTTP, nullptr);
    EXPECT_EQ(g_Orvanta, nullptr);
    EXPECT_EQ(g_StoredNews, nullptr);
    EXPECT_EQ(g_LogFile, nullptr);
    EXPECT_FALSE(StatusWindow().IsLoaded());
    EXPECT_FALSE(RasLoaded());
    EXPECT_TRUE(QFileInfo::exists(folder + "/news.dat"));  // written as the store goes
    EXPECT_FALSE(window->tmrMinute.isActive());
}

TEST_F(MainWindowClose, ClosingDuringAnUpdateCancelsItHangsUpAndThenCloses)
{
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    testenv::FakeDialUp dialup;
    dialup.AddEntry("ISP", "alice", "secret");
    dialup.Script({testenv::FakeDialUp::Connect});
    // Connection type 0 with the "ISP" entry makes the dial go through the fake dial-up service.
    g_iConnectionType = 0;
    g_sRASEntry = "ISP";
    g_iRASTimeout = 60;
    QSignalSpy unloaded(window.get(), &frmMain::unloaded);
    bool cancelSeen = false;
    bool stillOpenWhileRunning = false;
    bool portOpenAfterRun = false;
    {
        // The update holds the line and the modem while it waits.
        CommRun run("Update");
        ASSERT_TRUE(RASDial(LoadRas()->CIRAS1));
        window->Comm1.setCommPort(2);
        window->Comm1.setPortOpen(true);
        // The close is posted through the event loop so that it starts while this run still holds
        // the line.
        QTimer::singleShot(0, window.get(), [&] { window->close(); });
        // Waits up to 5 s for the close to raise the cancel flag.
        cancelSeen = WaitUntil(MonotonicMs() + 5000, [] { return g_bCancelRequested; });
        stillOpenWhileRunning = !window->IsUnloaded() && window->isVisible();
        // While the run is held, the close must not finish, even after 300 ms of events.
        DoEventsWait(300);  // the close waits as long as the run does
        stillOpenWhileRunning = stillOpenWhileRunning && !window->IsUnloaded();
        // The port is still open at this point, because only the finished close releases it.
        portOpenAfterRun = window->Comm1.portOpen();
    }
    EXPECT_TRUE(cancelSeen);
    EXPECT_TRUE(stillOpenWhileRunning);
    EXPECT_TRUE(portOpenAfterRun);
    // Once the block releases the run, the waiting close completes, with up to 10 s allowed.
    EXPECT_TRUE(WaitUntil(MonotonicMs() + 10000, [&] { return window->IsUnloaded(); }));
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(window->Comm1.portOpen());
    // ATH0 in the modem's transcript shows the line was hung up.
    EXPECT_TRUE(modem.transcript().contains("ATH0")) << modem.transcript().constData();
    EXPECT_EQ(dialup.Calls().last(), "deactivate ISP");
    EXPECT_TRUE(window->txtStatus->toPlainText().contains("Closing: Update is being cancelled..."));
}

// Closing while the update waits for a version service that never answers:
// the question ends at once, the server files are not asked about, and the
// program closes long before the question's 40-s time-out.
TEST_F(MainWindowClose, ClosingEndsAWaitingVersionQuestionAtOnce)
{
    ASSERT_TRUE(SilentVersionService());
    QSignalSpy unloaded(window.get(), &frmMain::unloaded);
    // The close arrives 300 ms into the update cycle, while the version question is waiting.
    QTimer::singleShot(300, window.get(), [&] { window->close(); });

    const qint64 start = MonotonicMs();
    UpdateCycle(false, true, false);
    EXPECT_TRUE(WaitUntil(MonotonicMs() + 10000, [&] { return window->IsUnloaded(); }));
    // The limit is far below the question's 40-s time-out, so passing shows the wait was cut
    // short.
    EXPECT_LT(MonotonicMs() - start, 10000);

    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(VersionQuestions(), 1);
    EXPECT_EQ(User("Orvanta"), "06/03/2025");  // asked: the back-off holds
    EXPECT_TRUE(window->txtStatus->toPlainText().contains("Closing: Update is being cancelled..."));
}

} // namespace
