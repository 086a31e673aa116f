#pragma once
// A fresh start of the program for shell tests: a new program folder and
// settings folder, the program's start-up values, a fixed clock, no dial-up
// question on the system bus, a short splash, and scripted message boxes and
// file dialogs that record what the program asked.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "common/AppPath.h"
#include "common/Clock.h"
#include "common/StatusLine.h"
#include "common/ui/frmTerminal.h"
#include "model/Global.h"
#include "model/NewsStories.h"
#include "model/UpdateSettings.h"
#include "platform/DialUp.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"
#include "shell/frmMain.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"
#include "support/TextPrinters.h"
#include "update/QuoteSites.h"
#include "versioncheck/ICWebVersion.h"
#include "update/MinuteTimer.h"
#include "update/Schedule.h"
#include "update/StartupState.h"
#include "update/UpdateCycle.h"

namespace shelltest {

// Answers file dialogs from a queue ("" = cancel) and records what was asked.
class ScriptedDialogs {
public:
    ScriptedDialogs()
    {
        SetFileDialogHandler([this](const FileDialogRequest& r) {
            m_asked.append(r);
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        });
    }
    ~ScriptedDialogs()
    {
        SetFileDialogHandler([](const FileDialogRequest&) { return QString(); });
    }
    void answer(const QString& path) { m_answers.append(path); }
    // Forgets unused answers and what was asked.
    void clear()
    {
        m_answers.clear();
        m_asked.clear();
    }
    const QList<FileDialogRequest>& asked() const { return m_asked; }

private:
    QList<FileDialogRequest> m_asked;
    QStringList m_answers;
};

class FreshStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_home = qgetenv("QUORVANE_HOME");
        m_appPath = g_sAppPath;
        // An empty program folder: the start-up makes it and copies the shipped files in.
        folder = testenv::MakeTempDir() + "/program folder";
        qputenv("QUORVANE_HOME", folder.toLocal8Bit());
        g_sAppPath.clear();
        // One settings folder for the test program (the library classes stay
        // registered there); each case starts with no preferences in it.
        m_settingsBefore = SettingsFolder();
        static const QString shared = testenv::MakeTempDir();
        settings = shared;
        SetSettingsFolder(settings);
        DeleteSetting(AppTitle(), "Settings");
        RestoreStartupState();
        g_bShowTerminal = false;
        ResetScheduleState();
        SetDialUpAvailableOverride(true);
        SetTimeScale(0.001);
        SetNowFunction([this] { return now; });
    }
    void TearDown() override
    {
        SetNowFunction(nullptr);
        SetTimeScale(1.0);
        SetDialUpAvailableOverride(std::nullopt);
        SetUpdateCycleHandler(nullptr);
        ResetScheduleState();
        RestoreStartupState();
        g_bShowTerminal = false;
        UnloadTerminal();
        QApplication::processEvents();
        SetSettingsFolder(m_settingsBefore);
        qputenv("QUORVANE_HOME", m_home);
        g_sAppPath = m_appPath;
    }

    // Writes a file into the program folder (made when missing).
    void WriteProgramFile(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QString User(const QString& key) { return GetSetting(AppTitle(), "Settings", key, "<missing>"); }

    QString folder;
    QString settings;
    // Tuesday 3 June 2025, 10:15.
    QDateTime now{QDate(2025, 6, 3), QTime(10, 15)};
    testenv::ScriptedBoxes boxes;
    ScriptedDialogs dialogs;

private:
    QByteArray m_home;
    QString m_appPath;
    QString m_settingsBefore;
};

// The program started in a fresh program folder, with the shipped DEFAULT.PGR
// as its startup document (or none when withStartupDocument is false).
class RunningProgram : public FreshStart {
protected:
    void SetUp() override
    {
        FreshStart::SetUp();
        InitAppPath();
        if (!withStartupDocument) SaveSetting(AppTitle(), "Settings", "DefaultFile", "");
        window = std::make_unique<frmMain>();
        ASSERT_TRUE(window->Load());
        boxes.clear();
    }
    void TearDown() override
    {
        window.reset();
        FreshStart::TearDown();
    }

    bool withStartupDocument = true;
    std::unique_ptr<frmMain> window;

    // Points the program's version checker, and the index and quote sites, at
    // the local HTTP server, whose version service takes every question and
    // never answers it; version checks on, a direct connection, no mail check,
    // and the waits unscaled (a question waits its 40 s). False when the
    // server or the checker is missing.
    bool SilentVersionService()
    {
        testenv::LocalHttpServer& server = testenv::SharedHttpServer();
        if (!server.ok() || !server.reset() || !g_Orvanta) return false;
        if (!server.script({{"/cgi-bin/orvanta.cgi", QJsonObject{{"mode", "stall"}}}})) return false;
        g_Orvanta->setCGIURL(QStringLiteral("127.0.0.1:%1/cgi-bin/orvanta.cgi").arg(server.port()));
        SaveSetting(AppTitle(), "Settings", kIndexSiteKey, server.url(QString()));
        SaveSetting(AppTitle(), "Settings", kQuoteSiteKey, server.url(QString()));
        g_bCheckUpdates = true;
        g_vntCheckMail = false;
        g_iConnectionType = 1;
        SetTimeScale(1.0);
        return true;
    }
    // The questions the version service was asked.
    static int VersionQuestions()
    {
        return testenv::SharedHttpServer().targets().filter("/cgi-bin/orvanta.cgi").size();
    }
};

} // namespace shelltest
