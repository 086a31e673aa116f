// The progress window: Cancel ends a running wait, the step label, and where the
// window opens and what it remembers.
#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

#include "HTTP/ICHTTP.h"
#include "ShellFixture.h"
#include "common/TextBox.h"
#include "support/ActivityLines.h"
#include "common/NumText.h"
#include "common/ui/Twips.h"
#include "dialogs/frmMessage.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/ClassRegistry.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"
#include "shell/MarketsFrame.h"
#include "shell/frmStatus.h"
#include "support/PeerProcess.h"
#include "update/COMM.h"
#include "update/ProgressWindow.h"

namespace {

// Presses Cancel in the progress window as a user's click does: only on the
// window shown and active. A click reaches a window after the window manager
// has made it the active window, and that activation clears any earlier
// request. Here a window just shown is activated by a queued event of the
// window system, which a timer of the test can run before: a press made then
// would be undone by the activation that follows. Tries every 10 ms, once
// ready() holds as well.
class CancelPresser {
public:
    explicit CancelPresser(std::function<bool()> ready = [] { return true; }) : m_ready(std::move(ready))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tryPress(); });
        m_timer.start(10);
    }
    // When Cancel was pressed (MonotonicMs); 0 while it was not.
    qint64 pressedAt() const { return m_pressedAt; }

private:
    void tryPress()
    {
        frmStatus* f = StatusForm();
        if (m_pressedAt || !f || !f->isVisible() || QApplication::activeWindow() != f || !m_ready()) return;
        f->cmdCancel->click();
        m_pressedAt = MonotonicMs();
        m_timer.stop();
    }

    std::function<bool()> m_ready;
    QTimer m_timer;
    qint64 m_pressedAt = 0;
};

} // namespace

class StatusWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteSetting(AppTitle(), "Settings", "StatusLeft");
        DeleteSetting(AppTitle(), "Settings", "StatusTop");
        g_bCancelRequested = false;
        InstallStatusWindow();
    }
    void TearDown() override
    {
        UninstallStatusWindow();
        g_HTTP = nullptr;
        QApplication::processEvents();
    }
    static QSize ScreenTwips()
    {
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        return {PixelsToTwips(g.width()), PixelsToTwips(g.height())};
    }
    static double Stored(const char* key) { return num::Val(GetSetting(AppTitle(), "Settings", key)); }
};

TEST_F(StatusWindowTest, CancelEndsARunningWaitWithinASecond)
{
    QString why;
    auto http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"), &why);
    ASSERT_TRUE(http) << qPrintable(why);
    g_HTTP = http.get();
    SetCommStatus("Dialing 5551234");
    ASSERT_NE(StatusForm(), nullptr);
    StatusWindow().Show();
    const CancelPresser cancel;

    SetTimeScale(1.0);
    DelaySeconds(60);
    const qint64 took = MonotonicMs() - cancel.pressedAt();

    ASSERT_GT(cancel.pressedAt(), 0);
    EXPECT_LT(took, 1000);
    EXPECT_TRUE(g_bCancelRequested);
    EXPECT_TRUE(http->CancelFlag());
    g_HTTP = nullptr;
    EXPECT_EQ(StatusForm()->lblStatus->text(), "Cancelling");
    EXPECT_TRUE(StatusForm()->isVisible());  // the running communication unloads it, not the button
}

TEST_F(StatusWindowTest, EscapePressesCancel)
{
    SetCommStatus("Dialing 5551234");
    ASSERT_NE(StatusForm(), nullptr);
    StatusWindow().Show();
    StatusForm()->activateWindow();
    (void)QTest::qWaitForWindowActive(StatusForm(), 2000);
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : StatusForm(), Qt::Key_Escape);
    EXPECT_TRUE(g_bCancelRequested);
    EXPECT_EQ(StatusForm()->lblStatus->text(), "Cancelling");
}

TEST_F(StatusWindowTest, StepTextLoadsTheWindowHiddenAndClearsTheCancel)
{
    g_bCancelRequested = true;
    SetCommStatus("Initializing Modem...");
    ASSERT_NE(StatusForm(), nullptr);
    EXPECT_FALSE(StatusForm()->isVisible());
    EXPECT_EQ(StatusForm()->windowTitle(), "Quorvane Status");
    EXPECT_EQ(StatusForm()->lblStatus->text(), "Initializing Modem...");
    EXPECT_EQ(StatusForm()->cmdCancel->text(), "Cancel");
    EXPECT_FALSE(g_bCancelRequested);

    // Coming to the front again clears a cancel not yet acted on.
    g_bCancelRequested = true;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(StatusForm(), &activate);
    EXPECT_FALSE(g_bCancelRequested);

    // Closed by hand: unloaded; the next step text loads it again.
    StatusForm()->close();
    EXPECT_EQ(StatusForm(), nullptr);
    EXPECT_FALSE(StatusWindow().IsLoaded());
    SetCommStatus("Hanging Up");
    ASSERT_NE(StatusForm(), nullptr);
    EXPECT_EQ(StatusWindow().StatusText(), "Hanging Up");
}

TEST_F(StatusWindowTest, OpensInTheBottomRightCornerAndRemembersItsPlace)
{
    const QSize screen = ScreenTwips();
    StatusWindow().Load();
    frmStatus* f = StatusForm();
    ASSERT_NE(f, nullptr);
    const int w = PixelsToTwips(f->frameGeometry().width());
    const int h = PixelsToTwips(f->frameGeometry().height());
    EXPECT_NEAR(PixelsToTwips(f->x()), screen.width() - w, 15);
    EXPECT_NEAR(PixelsToTwips(f->y()), screen.height() - h, 15);

    f->move(TwipsToPixels(1500), TwipsToPixels(900));
    StatusWindow().Unload();
    EXPECT_NEAR(Stored("StatusLeft"), 1500, 15);
    EXPECT_NEAR(Stored("StatusTop"), 900, 15);

    StatusWindow().Load();
    EXPECT_NEAR(PixelsToTwips(StatusForm()->x()), 1500, 15);
    EXPECT_NEAR(PixelsToTwips(StatusForm()->y()), 900, 15);
}

TEST_F(StatusWindowTest, StoredPlaceBeyondTheScreenGoesBackToTheCorner)
{
    const QSize screen = ScreenTwips();
    struct {
        double left, top;
        bool leftToCorner, topToCorner;
    } cases[] = {
        {screen.width() + 100.0, 600, true, false},
        {600, screen.height() + 100.0, false, true},
        {screen.width() - 10.0, screen.height() - 10.0, true, true},  // partly off the screen: moved onto it
        {-50000, 600, true, false},  // left of every screen (one since removed)
    };
    for (const auto& c : cases) {
        SaveSetting(AppTitle(), "Settings", "StatusLeft", num::NumberToText(c.left));
        SaveSetting(AppTitle(), "Settings", "StatusTop", num::NumberToText(c.top));
        StatusWindow().Load();
        frmStatus* f = StatusForm();
        ASSERT_NE(f, nullptr);
        const int w = PixelsToTwips(f->frameGeometry().width());
        const int h = PixelsToTwips(f->frameGeometry().height());
        EXPECT_NEAR(PixelsToTwips(f->x()), c.leftToCorner ? screen.width() - w : c.left, 15);
        EXPECT_NEAR(PixelsToTwips(f->y()), c.topToCorner ? screen.height() - h : c.top, 15);
        StatusWindow().Unload();
    }
}

TEST_F(StatusWindowTest, MinimisedWindowDoesNotStoreItsPlace)
{
    SaveSetting(AppTitle(), "Settings", "StatusLeft", "1200");
    SaveSetting(AppTitle(), "Settings", "StatusTop", "800");
    StatusWindow().Show();
    StatusForm()->move(TwipsToPixels(3000), TwipsToPixels(2000));
    StatusForm()->setWindowState(Qt::WindowMinimized);
    StatusWindow().Unload();
    EXPECT_EQ(GetSetting(AppTitle(), "Settings", "StatusLeft"), "1200");
    EXPECT_EQ(GetSetting(AppTitle(), "Settings", "StatusTop"), "800");
}

// Cancel in the progress window ends a question to a version service that
// never answers within moments (not after its 40-s time-out), no further
// question goes out, and the question counts as asked: the back-off date is kept.
using CancelVersionQuestion = shelltest::RunningProgram;

TEST_F(CancelVersionQuestion, CancelInTheStatusWindowEndsTheQuestionAtOnce)
{
    const struct {
        const char* name;
        std::function<void(frmMain&)> run;
        bool reportsTheCancel;
    } cases[] = {
        {"update", [](frmMain&) { UpdateCycle(false, true, false); }, true},
        {"Help > Check for Updates", [](frmMain& w) { w.mnuCheckUpdates->trigger(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SilentVersionService());
        DeleteSetting(AppTitle(), "Settings", "Orvanta");
        DeleteSetting(AppTitle(), "Settings", "OrvantaServer");
        StatusBox().setText(QString());
        const qint64 start = MonotonicMs();
        // Pressed once the question has gone out.
        const CancelPresser cancel([start] { return MonotonicMs() - start >= 300; });

        c.run(*window);
        const qint64 took = MonotonicMs() - start;

        EXPECT_GT(cancel.pressedAt(), 0);
        EXPECT_LT(took, 10000);  // one unanswered question alone waits 40 s
        EXPECT_EQ(VersionQuestions(), 1);
        EXPECT_EQ(User("Orvanta"), "06/03/2025");
        const QStringList lines = testenv::ActivityLines();
        EXPECT_TRUE(lines.contains("Orvanta::CheckVersion: the question to the version service was cancelled; "
                                   "the version service is asked again on 06/09/2025."))
            << lines.join(" | ").toStdString();
        EXPECT_EQ(lines.contains("Operation Cancelled"), c.reportsTheCancel) << lines.join(" | ").toStdString();
        EXPECT_FALSE(StatusWindow().IsLoaded());
    }
}

// A running update whose mail server has taken the connection but never greets.
class CancelUpdate : public shelltest::RunningProgram {
protected:
    // The mail check goes to the server mail; the index and quote sites take
    // every question and never answer, versions are not asked for; a direct
    // connection, the progress window shown, the real waits.
    void AimAtASilentMailServer(const testenv::SilentServer& mail)
    {
        testenv::LocalHttpServer& web = testenv::SharedHttpServer();
        ASSERT_TRUE(web.ok() && web.reset());
        ASSERT_TRUE(web.script({{"/cgi-bin/getquote.dll", QJsonObject{{"mode", "stall"}}}}));
        SaveSetting(AppTitle(), "Settings", kIndexSiteKey, web.url(QString()));
        SaveSetting(AppTitle(), "Settings", kQuoteSiteKey, web.url(QString()));
        g_iQuoteService = 2;
        g_bCheckUpdates = false;
        g_iConnectionType = 1;
        g_bShowStatus = true;
        g_vntCheckMail = true;
        g_bGetMail = true;
        g_sPOPServer = "127.0.0.1";
        g_iPOPPort = mail.port();
        g_sPOPUserName = "tester";
        g_sPOPPassword = "secret";
        StatusBox().setText(QString());
        SetTimeScale(1.0);
    }
    // The run has reached the mail server, which has taken the connection.
    static bool WaitsOnTheMailServer(const testenv::SilentServer& mail)
    {
        return mail.connections() > 0 && StatusForm() &&
               StatusForm()->lblStatus->text() == "Connecting to Mail Server";
    }
};

// Cancel pressed in the progress window while the mail server has taken the
// connection but never greets: the whole update ends within moments, not when
// the waits of the mail check (60 s) and of the index site (40 s) run out.
// Nothing more is said to that server, and the market-index step, which still
// runs after a cancel, does not wait on an index site that never answers.
TEST_F(CancelUpdate, CancelWhileTheMailServerIsSilentEndsTheRunWithinMoments)
{
    const struct {
        const char* name;
        std::function<void(frmMain&)> run;
        const char* cancelledLine;
        const char* dowAfter;  // the Dow label: the index page does not come after the cancel
    } cases[] = {
        {"the toolbar's update", [](frmMain& w) { w.ToolbarButton("update")->trigger(); }, "Operation Cancelled",
         "n/a"},
        {"Mail > Check Mail Now", [](frmMain& w) { w.mnuCheckMail->trigger(); }, "Mail check: Operation Cancelled",
         "10000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::SilentServer mail;
        ASSERT_TRUE(mail.ok());
        ASSERT_NO_FATAL_FAILURE(AimAtASilentMailServer(mail));
        window->fraMarkets->SetLabel(MarketsDisplay::Dow, "10000.00");

        const CancelPresser cancel([&mail] { return WaitsOnTheMailServer(mail); });

        c.run(*window);
        const qint64 took = MonotonicMs() - cancel.pressedAt();

        ASSERT_GT(cancel.pressedAt(), 0) << "the progress window never showed the mail step";
        std::cout << "[ " << c.name << " ended " << took << " ms after Cancel ]" << std::endl;
        EXPECT_LT(took, 3000) << "it waited on a server that does not answer";
        EXPECT_TRUE(mail.received().isEmpty()) << "said to a server that never greeted: " << mail.received().constData();
        const QStringList lines = testenv::ActivityLines();
        EXPECT_TRUE(lines.contains(c.cancelledLine)) << lines.join(" | ").toStdString();
        EXPECT_FALSE(StatusWindow().IsLoaded());
        EXPECT_EQ(window->fraMarkets->LabelText(MarketsDisplay::Dow), c.dowAfter);
    }
}

// Send Now in the message window while an update waits on a silent mail
// server is refused, and leaves the update its progress window: its Cancel
// still ends the update within moments.
TEST_F(CancelUpdate, ARefusedImmediateMessageLeavesTheRunningUpdateItsCancel)
{
    testenv::SilentServer mail;
    ASSERT_TRUE(mail.ok());
    ASSERT_NO_FATAL_FAILURE(AimAtASilentMailServer(mail));
    bool refused = false;
    bool statusWindowStayed = false;
    const CancelPresser cancel([&] {
        if (!WaitsOnTheMailServer(mail)) return false;
        if (!refused) {
            frmMessage* message = frmMessage::ShowMessage();
            message->txtMessage->setPlainText("IBM 101.50");
            message->cmdSendNow->click();
            refused = true;
            statusWindowStayed = StatusForm() && StatusForm()->isVisible();
            // The user goes back to the progress window to press its Cancel.
            if (StatusForm()) StatusForm()->activateWindow();
            return false;
        }
        return true;
    });

    window->ToolbarButton("update")->trigger();
    const qint64 took = MonotonicMs() - cancel.pressedAt();

    ASSERT_TRUE(refused);
    EXPECT_TRUE(statusWindowStayed) << "the refused send took the update's progress window away";
    ASSERT_GT(cancel.pressedAt(), 0) << "the progress window was gone: nothing to press Cancel on";
    EXPECT_LT(took, 3000) << "the update waited on a server that does not answer";
    const QStringList lines = testenv::ActivityLines();
    EXPECT_TRUE(lines.contains("Immediate message refused: Update is in progress.")) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("Operation Cancelled")) << lines.join(" | ").toStdString();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join(" | ").toStdString();
    EXPECT_FALSE(StatusWindow().IsLoaded());
    // The message window keeps the text for another try.
    ASSERT_TRUE(frmMessage::Loaded());
    EXPECT_TRUE(frmMessage::Loaded()->isVisible());
    EXPECT_EQ(frmMessage::Loaded()->txtMessage->toPlainText(), "IBM 101.50");
    frmMessage::Loaded()->close();
}
