#pragma once
// The set-up the options dialog's tests share: start-up values and a document
// with every setting filled in, a program folder with the shipped server
// files, an empty per-user section, and recorders for everything the dialog
// reaches outside itself (message boxes, the minute timer, the main window's
// menus, web buttons and tray icon, its status panel, the HTTP client and the
// version checker), all writing to one transcript in the order of the calls.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include "OptionsFixtures.h"
#include "ViewerFixtures.h"
#include "common/AppPath.h"
#include "common/StatusLine.h"
#include "common/TextBox.h"
#include "common/VersionText.h"
#include "common/ui/CheckBoxes.h"
#include "common/ui/Twips.h"
#include "dialogs/MainWindowHooks.h"
#include "dialogs/TabStrip.h"
#include "dialogs/frmOptions.h"
#include "model/DocumentView.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "support/FakeHttp.h"
#include "support/TestEnv.h"
#include "update/MinuteTimer.h"
#include "update/ProgressWindow.h"
#include "update/StartupState.h"
#include "versioncheck/ICWebVersion.h"

namespace optionstest {

// The HTTP client as the dialog sees it: its proxy settings, recorded into
// the shared transcript.
class RecordingHttp : public testenv::RecordingHttp {
public:
    explicit RecordingHttp(QStringList& log) : m_log(log) {}
    void setUseProxy(bool v) override { m_log << QStringLiteral("HTTP UseProxy=%1").arg(v); }
    void setHTTPPort(int v) override { m_log << QStringLiteral("HTTP HTTPPort=%1").arg(v); }
    void setProxyServerName(const QString& v) override { m_log << "HTTP ProxyServerName=" + v; }
    void setProxyAddress(const QString& v) override { m_log << "HTTP ProxyAddress=" + v; }

private:
    QStringList& m_log;
};

// The version checker as the dialog sees it: only the proxy settings, recorded.
class RecordingChecker : public ICWebVersion {
public:
    explicit RecordingChecker(QStringList& log) : m_log(log) {}
    unsigned long AddRef() override { return 1; }
    unsigned long Release() override { return 1; }
    void setShowTerminal(bool) override {}
    bool ShowTerminal() const override { return false; }
    void setDailyCheck(bool) override {}
    bool DailyCheck() const override { return false; }
    void setProductID(const QString&) override {}
    QString ProductID() const override { return {}; }
    void setCGIURL(const QString&) override {}
    QString CGIURL() const override { return {}; }
    void setDownloadURL(const QString&) override {}
    QString DownloadURL() const override { return {}; }
    void setProductName(const QString&) override {}
    QString ProductName() const override { return {}; }
    void setMessage(const QString&) override {}
    QString Message() const override { return {}; }
    void setWebVersion(const QString&) override {}
    QString WebVersion() const override { return {}; }
    void setAppVersion(const QString&) override {}
    QString AppVersion() const override { return {}; }
    QString GetMessages() override { return {}; }
    void ShowMessages() override {}
    bool CheckVersion() override { return false; }
    QString GetMyVersion() override { return {}; }
    void setUseProxy(bool v) override { m_log << QStringLiteral("Orvanta UseProxy=%1").arg(v); }
    bool UseProxy() const override { return false; }
    void setProxyAddress(const QString& v) override { m_log << "Orvanta ProxyAddress=" + v; }
    QString ProxyAddress() const override { return {}; }
    void setProxyServer(const QString& v) override { m_log << "Orvanta ProxyServer=" + v; }
    QString ProxyServer() const override { return {}; }
    void setProxyPort(int v) override { m_log << QStringLiteral("Orvanta ProxyPort=%1").arg(v); }
    int ProxyPort() const override { return 0; }
    void setNumDays(qint16) override {}
    qint16 NumDays() const override { return 0; }
    QString GetBulletin(qint16&) override { return {}; }
    bool CheckServerVersion(const QDate&, const QDate&, QString&, QString&) override { return false; }
    QMetaObject::Connection OnOrvantaError(QObject*, std::function<void(const QString&)>) override { return {}; }
    QMetaObject::Connection OnOrvantaActivity(QObject*, std::function<void(const QString&)>) override { return {}; }
    QMetaObject::Connection OnUnloadOrvanta(QObject*, std::function<void()>) override { return {}; }
    void setCancelCheck(std::function<bool()>) override {}

private:
    QStringList& m_log;
};

// The main window's status panel, recorded.
class RecordingView : public DocumentView {
public:
    explicit RecordingView(QStringList& log) : m_log(log) {}
    void SetDocumentCaption(const QString& caption) override { m_log << "caption " + caption; }
    void EnableDocumentMenus(bool) override { m_log << QStringLiteral("document menus"); }
    void LoadQuoteViewer() override {}
    void UpdateSettings() override { m_log << QStringLiteral("UpdateSettings"); }

private:
    QStringList& m_log;
};

inline QString UserValue(const char* key, const QString& missing = QStringLiteral("<missing>"))
{
    return GetSetting(AppTitle(), QStringLiteral("Settings"), QString::fromLatin1(key), missing);
}

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitAppPath());
        StartFromTheFixtureDocument();
    }

    // The start-up state with the fixture document's settings, an empty
    // per-user section and the recorders installed.
    void StartFromTheFixtureDocument()
    {
        RestoreStartupState();
        DeleteSetting(AppTitle(), QStringLiteral("Settings"));
        optionsfixtures::FillSettings();
        g_sDocumentPath = g_sAppPath + "/DEFAULT.PGR";
        g_bDocumentModified = 0;
        StatusBox().setText(QString());
        SetStatusWindow(nullptr);
        HeadlessStatusWindow().Unload();

        SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            transcript << "MsgBox " + r.prompt;
            boxTitles << r.title + (r.style == vbOKOnly ? " / OK" : " / other buttons or an icon");
            return vbOK;
        });
        SetMinuteTimerControl([this](bool run) { transcript << (run ? "minute timer on" : "minute timer off"); });
        MainWindowHooks hooks;
        hooks.enableMailMenus = [this](bool on) { transcript << (on ? "mail menus on" : "mail menus off"); };
        hooks.showWWWButtons = [this](bool on) { transcript << (on ? "web buttons shown" : "web buttons hidden"); };
        hooks.trayRemove = [this] { transcript << "Tray_Remove"; };
        SetMainWindowHooks(hooks);
        SetDocumentView(&view);
        g_HTTP = &http;
        g_Orvanta = &checker;
    }

    void TearDown() override
    {
        if (frmOptions* f = frmOptions::Loaded()) {
            f->close();
            viewerfixtures::Unload(f);
        }
        SetMainWindowHooks({});
        SetFileDialogHandler([](const FileDialogRequest&) { return QString(); });
        RestoreStartupState();
        testenv::ScriptedBoxes restoreTheTestProgramsBoxes;
    }

    frmOptions* Open()
    {
        frmOptions* f = frmOptions::ShowOptions();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f, 2000);
        return f;
    }

    // Brings the tab with the given caption (blanks around it aside) to the front.
    static void ShowTab(const char* caption)
    {
        frmOptions* f = frmOptions::Loaded();
        for (int i = 0; f && i < f->tbsServer->count(); ++i)
            if (f->tbsServer->tabText(i).trimmed() == QLatin1String(caption)) f->tbsServer->setCurrentIndex(i);
    }

    template <class W = QWidget>
    W* Control(const char* name) const
    {
        frmOptions* f = frmOptions::Loaded();
        W* w = f ? f->findChild<W*>(QString::fromLatin1(name)) : nullptr;
        if (!w) ADD_FAILURE() << "no control " << name;
        return w;
    }

    // A control's value as text: a box's text, a list's shown text, a check
    // box's 0/1/2, an option button's "selected" or "".
    QString ValueOf(const char* name) const
    {
        QWidget* w = Control(name);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        if (auto* b = qobject_cast<QCheckBox*>(w)) return QString::number(CheckValue(b));
        if (auto* o = qobject_cast<QAbstractButton*>(w)) return o->isChecked() ? "selected" : "";
        return "<not a control>";
    }

    void SetText(const char* name, const QString& text)
    {
        auto* e = Control<QLineEdit>(name);
        e->setFocus();
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
        e->clearFocus();
    }

    // Clicks a button; a check box or option button on its mark, as a user would.
    void Click(const char* name)
    {
        QAbstractButton* b = Control<QAbstractButton>(name);
        const bool mark = qobject_cast<QCheckBox*>(b) || b->inherits("QRadioButton");
        QTest::mouseClick(b, Qt::LeftButton, {}, mark ? QPoint(8, b->height() / 2) : b->rect().center());
    }

    // Sets a check box by clicking it when it is not as wanted.
    void Tick(const char* name, bool on)
    {
        if (Control<QCheckBox>(name)->isChecked() != on) Click(name);
    }

    void Pick(const char* name, int position)
    {
        auto* c = Control<QComboBox>(name);
        c->setCurrentIndex(position);
        Q_EMIT c->activated(position);
    }

    // True once the window has closed and gone.
    static bool Gone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frmOptions::Loaded() == nullptr;
    }

    // The message boxes asked, in order.
    QStringList Boxes() const
    {
        QStringList out;
        for (const QString& line : transcript)
            if (line.startsWith("MsgBox ")) out << line.mid(7);
        return out;
    }

    QStringList transcript;
    QStringList boxTitles;
    RecordingHttp http{transcript};
    RecordingChecker checker{transcript};
    RecordingView view{transcript};
};

} // namespace optionstest
