#pragma once
// A fixture document for the dialog tests and their screenshots: a portfolio
// of five securities of every type, a schedule, modem profiles and paging
// settings, written to a real document file and read back the way the program
// opens a document. Also a driver for windows shown modally.
#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "common/AppPath.h"
#include "model/Global.h"
#include "model/PortfolioDocument.h"
#include "model/ServerFiles.h"
#include "model/TextHelpers.h"
#include "model/UpdateSettings.h"
#include "platform/Wait.h"
#include "support/TestEnv.h"
#include "update/MinuteTimer.h"
#include "update/StartupState.h"
#include "ViewerFixtures.h"

namespace dialogfixtures {

struct EntryRow {
    const char* ticker;
    float high, low;
    bool closeOnly, toPager, isOption;
    qint16 type;
    float highChg, lowChg;
    qint32 volume;
    qint16 digits, server;
    bool noNews;
};

inline const EntryRow kEntries[] = {
    {"MSFT", 350.5f, 290.25f, false, true, false, SecurityStock, 5.5f, -4.0f, 25000000, 2, 2, false},
    {"IBM", 140.0f, 120.0f, false, true, false, SecurityStock, 3.0f, -3.0f, 8000000, 1, 4, false},
    {"IBMAJ", 12.5f, 2.25f, false, false, true, SecurityStock, 40.0f, -40.0f, 1500, 2, 5, true},
    {"VFINX", 410.0f, 380.0f, true, true, false, SecurityMutualFund, 2.0f, -2.0f, 0, 2, 2, true},
    {"CLZ6", 95.125f, 70.5f, false, true, false, SecurityFuture, 6.0f, -6.0f, 120000, 3, 12, true},
};

inline void FillPortfolio()
{
    g_iPortfolioCount = 0;
    for (const EntryRow& r : kEntries) {
        PortfolioEntry& e = g_Portfolio[static_cast<std::size_t>(g_iPortfolioCount++)];
        e.Ticker = QString::fromLatin1(r.ticker);
        e.HighLimit = r.high;
        e.LowLimit = r.low;
        e.PageCloseOnly = r.closeOnly ? -1 : 0;
        e.ToPager = r.toPager ? -1 : 0;
        e.IsOption = r.isOption ? -1 : 0;
        e.SecurityType = r.type;
        e.HighChgLimit = r.highChg;
        e.LowChgLimit = r.lowChg;
        e.HighVolumeLimit = r.volume;
        e.Digits = r.digits;
        e.ServerID = r.server;
        e.DisableNews = r.noNews;
    }
}

inline void FillSettings()
{
    g_iQuoteService = 2;
    g_iConnectionType = 1;  // direct: the document needs no dial-up service
    g_bMonday = g_bTuesday = g_bThursday = g_bFriday = -1;
    g_bWednesday = 0;
    g_bMarketOpen = -1;
    g_bMarketMidday = 0;
    g_bMarketClose = -1;
    g_bPeriodic = -1;
    g_sOpenTime = "9:30 am";
    g_sMiddayTime = "12:00 pm";
    g_sCloseTime = "4:05 pm";
    g_sStartTime = "10:00 am";
    g_sStopTime = "3:30 pm";
    g_iFrequency = 30;
    g_Modems[3] = {QStringLiteral("Pocket Modem 56K"), QStringLiteral("ATZ0"), QStringLiteral("AT&F1 E0")};
    g_iLastModem = 3;
    g_iModemIndex = 2;
    g_iCommPort = 2;
    g_iFlowControl = 2;
    g_iRetries = 3;
    g_iRetryDelay = 45;
    g_iDialType = 1;
    g_iSpeakerVolume = 1;
    g_iSpeakerControl = 3;
    g_sPagerUserName = QStringLiteral("Jane Trader").leftJustified(kPagerUserNameLength, QLatin1Char(' '));
    g_sSMTPRecipient = QStringLiteral("5551234@pager.example");
}

// The shipped quote-service table (rows 0 and 1 withdrawn; stocks, options,
// mutual funds and futures among the others).
inline void LoadShippedServices()
{
    LoadServerList(ShippedDataDir() + QStringLiteral("/server.dat"));
}

// The program's start-up state, the shipped services, and the fixture document
// written to a file and opened from it. The document is unchanged afterwards.
inline QString LoadFixtureDocument()
{
    RestoreStartupState();
    LoadShippedServices();
    FillPortfolio();
    FillSettings();
    const QString path = testenv::MakeTempDir() + QStringLiteral("/fixture.pgr");
    if (!SavePortfolioFile(path, ScrambleText(g_sQSPassword))) ADD_FAILURE() << "cannot save the fixture document";
    RestoreStartupState();
    LoadShippedServices();
    g_sDocumentPath = path;
    if (LoadPortfolioFile(path) != DocumentLoad::Current) ADD_FAILURE() << "cannot read the fixture document";
    return path;
}

// Closes a window and lets it go, as the user's close box does.
using viewerfixtures::Unload;
using viewerfixtures::WhileAnotherWindowIsInFront;

// Runs show (which opens a modal window and returns when it closes) while
// drive acts on the modal window as a user would. A window still open after
// a few seconds is closed, and the test fails.
inline void WithModal(const std::function<void()>& show, const std::function<void(QWidget*)>& drive)
{
    bool driven = false;
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        driven = true;
        drive(modal);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window stayed open: " << qPrintable(modal->objectName());
            modal->close();
        }
    });
    start.start(0);
    guard.start(5000);
    show();
    EXPECT_TRUE(driven) << "no modal window was shown";
}

// The row of a list showing text (nullptr when none).
inline QListWidgetItem* RowOf(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// A real mouse click (or double click) on the row showing text.
inline void ClickRow(QListWidget* list, const QString& text, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QListWidgetItem* row = RowOf(list, text);
    ASSERT_NE(row, nullptr) << qPrintable(text);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(row).center());
}

inline void DoubleClickRow(QListWidget* list, const QString& text)
{
    QListWidgetItem* row = RowOf(list, text);
    ASSERT_NE(row, nullptr) << qPrintable(text);
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Runs action, which must not open a modal window (one that opens anyway is
// closed, and the test fails).
inline void WithoutModal(const std::function<void()>& action)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window opened: " << qPrintable(modal->objectName());
            modal->close();
        }
    });
    guard.start(0);
    action();
}

} // namespace dialogfixtures
