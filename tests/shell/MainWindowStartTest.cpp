// Starting the program: the first start on a new machine, the per-user values,
// the old settings file, the startup and command-line documents, and a start
// without the HTTP client library.
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include "HTTP/ICHTTP.h"
#include "ShellFixture.h"
#include "common/VersionText.h"
#include "common/ui/Twips.h"
#include "model/PortfolioDocument.h"
#include "platform/ClassRegistry.h"
#include "platform/SerialComm.h"
#include "shell/Help.h"
#include "platform/SmtpControl.h"
#include "update/MailControls.h"
#include "update/RAS.h"
#include "update/UserSettings.h"
#include "shell/AppIcons.h"
#include "shell/frmIntro.h"
#include "shell/frmMain.h"
#include "platform/UrlOpener.h"

namespace {

using shelltest::FreshStart;

// Writes a document holding what setup puts into the settings, then goes back
// to the start-up values.
void WriteDocument(const QString& path, const std::function<void()>& setup)
{
    // Both resets are needed: the first makes the saved document hold only what setup changes on
    // top of the start-up values, and the second keeps those changes from leaking into the program
    // start that the test runs next.
    RestoreUpdateStartupValues();
    RestoreGlobalStartupValues();
    setup();
    ASSERT_TRUE(SavePortfolioFile(path, QString()));
    RestoreUpdateStartupValues();
    RestoreGlobalStartupValues();
}

// Sets only the count and the first entry's ticker, so a document saved after this holds exactly
// one entry, and tests can tell documents apart by that ticker.
void OneEntry(const char* ticker)
{
    g_iPortfolioCount = 1;
    g_Portfolio[0].Ticker = ticker;
}

// All three menus must be enabled; a mixed state makes this false.
bool DocumentMenusEnabled(const frmMain& w)
{
    return w.mnuEdit->isEnabled() && w.mnuPaging->isEnabled() && w.mnuSettings->isEnabled();
}

// This is not the negation of DocumentMenusEnabled: a mixed state makes both helpers false, so a
// test using either one catches menus that were only partly enabled or disabled.
bool DocumentMenusDisabled(const frmMain& w)
{
    return !w.mnuEdit->isEnabled() && !w.mnuPaging->isEnabled() && !w.mnuSettings->isEnabled();
}

// The tests rely on the fixture's folder (the program folder) and boxes (the record of message
// boxes asked for, with their prompts and buttons).
class MainWindowStart : public FreshStart {};

TEST_F(MainWindowStart, FirstStartOpensTheShippedDocumentWithTheDefaults)
{
    {
        // The window lives in its own scope so that its destruction can be checked below: the HTTP
        // client and the version checker must be released with it.
        frmMain w;
        ASSERT_TRUE(w.Load());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(g_sAppPath, folder);
        // A first start on a new machine must leave these shipped files in the program folder.
        for (const char* name : {"DEFAULT.PGR", "server.dat", "servers.dat", "quorvane.html"})
            EXPECT_TRUE(QFileInfo::exists(folder + "/" + name)) << name;
        EXPECT_EQ(g_sHelpFile, folder + "/quorvane.html");

        // The per-user defaults of a new machine.
        EXPECT_TRUE(g_bShowStatus);
        EXPECT_TRUE(g_vntCheckMail);
        EXPECT_TRUE(g_bGetMail);
        EXPECT_TRUE(g_bSystemTray);
        EXPECT_EQ(g_lMailSize, 20);
        EXPECT_TRUE(g_bCheckUpdates);
        EXPECT_TRUE(w.picWWWButtons->isVisibleTo(&w));

        // The startup document is the program folder's DEFAULT.PGR.
        EXPECT_EQ(g_sDocumentPath, folder + "/DEFAULT.PGR");
        EXPECT_EQ(w.windowTitle(), "Quorvane - " + folder + "/DEFAULT.PGR");
        EXPECT_TRUE(DocumentMenusEnabled(w));
        EXPECT_EQ(g_bDocumentModified, 0);

        // The status box puts three blanks between "on" and the time, while activity.txt, checked
        // next, has one.
        EXPECT_TRUE(w.txtStatus->toPlainText().startsWith("Quorvane started on   2025-06-03 10:15:00"))
            << qPrintable(w.txtStatus->toPlainText());
        EXPECT_TRUE(ReadFile(folder + "/activity.txt").startsWith("Quorvane started on 2025-06-03 10:15:00"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/activity.old"));
        // The clock label shows month/day/two-digit year, two blanks, then a 12-hour time with a
        // lowercase am or pm.
        EXPECT_EQ(w.lblTime->text(), "6/3/25  10:15 am");

        // The HTTP client is there for the program's life, with cookies and redirection.
        ASSERT_NE(g_HTTP, nullptr);
        EXPECT_TRUE(g_HTTP->EnableCookies());
        EXPECT_TRUE(g_HTTP->EnableRedirection());
        // The minute timer keeps running for the window's life; 60000 ms is one minute.
        EXPECT_TRUE(w.tmrMinute.isActive());
        EXPECT_EQ(w.tmrMinute.interval(), 60000);
        EXPECT_EQ(w.DialogFolder(), folder);
        EXPECT_NE(g_StoredNews, nullptr);
        EXPECT_NE(g_Orvanta, nullptr);  // the version checker
        EXPECT_EQ(CISMTP1().ClientName, "Quorvane");
        EXPECT_GT(g_iQuoteServiceCount, 2);  // the quote-server files
        EXPECT_FALSE(g_sRasStateNames[0].isEmpty());
        EXPECT_FALSE(g_sRasErrorNames[676].isEmpty());
    }
    // Both globals are reset to null once the window is gone, so a second window starts from
    // nothing.
    EXPECT_EQ(g_HTTP, nullptr);
    EXPECT_EQ(g_Orvanta, nullptr);
    {
        // The next start keeps the last run's log as activity.old.
        frmMain second;
        // The first start has written activity.txt, so this start must move it to activity.old
        // before it begins a new log.
        ASSERT_TRUE(second.Load());
        EXPECT_TRUE(ReadFile(folder + "/activity.old").startsWith("Quorvane started on "));
    }
    // Neither start may have asked anything: boxes holds every message box from both windows.
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));
}

TEST_F(MainWindowStart, WithoutAStartupDocumentTheDocumentMenusWaitAndTheStartValuesHold)
{
    // Value names are compared without regard to case.
    SaveSetting(AppTitle(), "Settings", "Defaultfile", "");
    // Left over from earlier use: the start-up puts the built-in values back.
    g_sOpenTime = "x";
    // Each of these is set to a value that start-up never uses, so each check below proves that
    // Load put the built-in value back.
    g_iFrequency = 0;
    // Filling with default profiles clears every modem name and init string.
    g_Modems.fill(ModemProfile{});
    g_iRetries = 0;
    g_sProxyPort = "0";

    frmMain w;
    ASSERT_TRUE(w.Load());
    EXPECT_EQ(g_sDocumentPath, "");
    EXPECT_EQ(w.windowTitle(), "Quorvane");
    EXPECT_TRUE(DocumentMenusDisabled(w));
    EXPECT_EQ(g_sOpenTime, "9:30 am");
    EXPECT_EQ(g_sMiddayTime, "12:00 pm");
    EXPECT_EQ(g_sCloseTime, "4:00 pm");
    EXPECT_EQ(g_sStartTime, "9:00 am");
    EXPECT_EQ(g_sStopTime, "4:00 pm");
    EXPECT_EQ(g_iFrequency, 60);
    EXPECT_EQ(g_Modems[0].Name, "Stored Profile");
    EXPECT_EQ(g_Modems[1].BBSInitString, "AT&F");
    EXPECT_EQ(g_Modems[2].PGRInitString, "AT&F E0 V1 &D2 &C1 &Q0");
    // Three modem profiles are built in, and the third one (index 2) is chosen.
    EXPECT_EQ(g_iModemIndex, 2);
    EXPECT_EQ(g_iLastModem, 2);
    EXPECT_EQ(g_iCommPort, 2);
    EXPECT_EQ(g_iRetries, 3);
    EXPECT_EQ(g_iRetryDelay, 30);
    EXPECT_EQ(g_iSpeakerVolume, 1);
    EXPECT_EQ(g_sProxyPort, "80");
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));

    // A new document makes them available.
    w.mnuNew->trigger();
    EXPECT_TRUE(DocumentMenusEnabled(w));
}

TEST_F(MainWindowStart, PreferencesAreReadWithTheirOwnRules)
{
    struct Case {
        const char* key;
        const char* value;
        std::function<bool()> holds;
    };
    // Each case starts from an empty Settings section, so only its own key is present and every
    // other preference takes its default.
    const Case cases[] = {
        {"ShowStatus", "0", [] { return !g_bShowStatus; }},
        {"ShowStatus", "no", [] { return g_bShowStatus; }},  // anything but "0" is on
        {"CheckMail", "0", [] { return !g_vntCheckMail; }},
        {"GetMail", "0", [] { return !g_bGetMail; }},
        {"SystemTray", "0", [] { return !g_bSystemTray; }},
        {"MailSize", "12.5", [] { return g_lMailSize == 12; }},  // halves go to the even number
        {"MailSize", "13.5", [] { return g_lMailSize == 14; }},
        {"MailSize", " 40 KB", [] { return g_lMailSize == 40; }},
        {"MailSize", "lots", [] { return g_lMailSize == 0; }},
        {"CheckUpdates", "False", [] { return !g_bCheckUpdates; }},
        {"CheckUpdates", "true", [] { return !g_bCheckUpdates; }},  // only "True" turns it on
        {"checkupdates", "True", [] { return g_bCheckUpdates; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        DeleteSetting(AppTitle(), "Settings");
        SaveSetting(AppTitle(), "Settings", c.key, c.value);
        // The argument is the prefix put before any message that reading the preferences writes to
        // the status box, as the overflow check below shows.
        ReadUserPreferences("frmMain:Load:: ");
        EXPECT_TRUE(c.holds());
    }

    // Only "1" shows the web-page buttons.
    for (const char* value : {"1", "0", "2", "True"}) {
        SaveSetting(AppTitle(), "Settings", "WWWButtons", value);
        EXPECT_EQ(ReadUserPreferences("").wwwButtons, QString(value) == "1") << value;
    }

    // A size beyond its number is reported and leaves the last one.
    g_lMailSize = 20;
    // 1E20 is far beyond the range of the size's integer type, so the read fails with an overflow
    // instead of clamping the value.
    SaveSetting(AppTitle(), "Settings", "MailSize", "1E20");
    // The status box is emptied so that startsWith sees only the message from this one read.
    StatusBox().setText(QString());
    ReadUserPreferences("frmMain:Load:: ");
    EXPECT_EQ(g_lMailSize, 20);
    EXPECT_TRUE(StatusBox().text().startsWith("frmMain:Load:: Overflow   "));
}

TEST_F(MainWindowStart, OldSettingsFileIsImportedOnceAndRemoved)
{
    InitAppPath();
    const QString doc = folder + "/mine.pgr";
    WriteDocument(doc, [] { OneEntry("IBM"); });
    // The [Other] section has its own DefaultFile, which must be ignored. In the [quorvane]
    // section, the key's case, the blanks round "=" and the quotes round the path must not stop it
    // from being read, and the comment line must be skipped.
    WriteProgramFile("quorva.ini", "[Other]\r\nDefaultFile=elsewhere.pgr\r\n"
                                   "[quorvane]\r\n; written by the old version\r\n"
                                   "defaultfile = \"" + doc.toUtf8() + "\"\r\nShowStatus=0\r\nCheckMail=0\r\n"
                                   "Unread=1\r\n");
    SaveSetting(AppTitle(), "Settings", "GetMail", "0");

    frmMain w;
    ASSERT_TRUE(w.Load());
    EXPECT_FALSE(QFileInfo::exists(folder + "/quorva.ini"));
    EXPECT_EQ(User("DefaultFile"), doc);
    EXPECT_EQ(User("ShowStatus"), "0");
    EXPECT_EQ(User("CheckMail"), "0");
    EXPECT_EQ(User("GetMail"), "1");  // missing from the file: "1"
    // Unread is in the file but is not among the values that are imported, so it never reaches the
    // settings.
    EXPECT_EQ(User("Unread"), "<missing>");
    EXPECT_FALSE(g_bShowStatus);
    EXPECT_TRUE(g_bGetMail);
    EXPECT_EQ(g_sDocumentPath, doc);
    EXPECT_EQ(g_Portfolio[0].Ticker, "IBM");
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));
}

TEST_F(MainWindowStart, OldSettingsFileWithoutADocumentStartsWithoutOne)
{
    WriteProgramFile("quorva.ini", "[Quorvane]\r\nShowStatus=1\r\n");
    frmMain w;
    ASSERT_TRUE(w.Load());
    EXPECT_FALSE(QFileInfo::exists(folder + "/quorva.ini"));
    EXPECT_EQ(User("DefaultFile"), "");
    EXPECT_EQ(User("CheckMail"), "");
    // The import writes CheckMail as "", and only "0" turns mail checking off, so it stays on.
    EXPECT_TRUE(g_vntCheckMail);  // "" is not "0"
    EXPECT_EQ(g_sDocumentPath, "");
    EXPECT_TRUE(DocumentMenusDisabled(w));
}

TEST_F(MainWindowStart, OldSettingsFileIsKeptWhenTheImportFails)
{
    const QByteArray ini = "[Quorvane]\r\nDefaultFile=\r\nShowStatus=0\r\n";
    WriteProgramFile("quorva.ini", ini);
    // The program's settings file cannot be written (a folder stands in its place).
    const QString unwritable = testenv::MakeTempDir();
    ASSERT_TRUE(QDir().mkpath(unwritable + "/Quorvane.ini"));
    SetSettingsFolder(unwritable);

    frmMain w;
    ASSERT_TRUE(w.Load());
    // The old file must still be there, byte for byte, so that the next start can try the import
    // again.
    EXPECT_EQ(ReadFile(folder + "/quorva.ini"), ini);
    EXPECT_TRUE(w.txtStatus->toPlainText().contains(
        "frmMain:Load:: quorva.ini could not be imported; it is kept for the next start."));
}

TEST_F(MainWindowStart, OldSettingsValuesAreReadLikeTheOldProgramDid)
{
    QDir().mkpath(folder);
    const QString ini = folder + "/old.ini";
    // The header's blanks and case must not matter. A is trimmed on both sides, B loses its single
    // quotes, C keeps its lone double quote, D is 300 characters long, E is commented out, F holds
    // the single byte 0xE9, and G lies in the next section.
    WriteProgramFile("old.ini", "  [ QUORVANE ]  \r\n"
                                "A =  plain value  \r\n"
                                "B='single'\r\n"
                                "C=\"unbalanced\r\n"
                                "D=" + QByteArray(300, 'x') + "\r\n"
                                ";E=commented\r\n"
                                "F=caf\xe9\r\n"
                                "[Next]\r\nG=other section\r\n");
    struct Case {
        const char* key;
        QString expected;
    };
    // Keys are found without regard to case ("a" finds A). Values are cut to 254 characters. The
    // byte 0xE9 is read as é, which is how Latin-1 maps it. A commented key, or a key that is only
    // in another section, gives the default.
    const Case cases[] = {
        {"a", "plain value"},      {"B", "single"},   {"C", "\"unbalanced"},
        {"D", QString(254, 'x')},  {"E", "default"},  {"F", QString::fromUtf8("caf\u00e9")},
        {"G", "default"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(ReadProfileString(ini, "Quorvane", c.key, "default", &ok), c.expected) << c.key;
        // ok reports that the file was read, so it is true even when the key falls back to the
        // default.
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_EQ(ReadProfileString(folder + "/none.ini", "Quorvane", "A", "default", &ok), "default");
    // A file that does not exist gives the default and sets ok to false.
    EXPECT_FALSE(ok);
}

TEST_F(MainWindowStart, CommandLineDocumentOpensAfterTheStartupDocument)
{
    InitAppPath();
    const QString startup = folder + "/DEFAULT.PGR";
    WriteDocument(startup, [] {
        OneEntry("MSFT");
        g_bScheduleEnabled = -1;
    });
    QDir().mkpath(folder + "/my documents");
    const QString named = folder + "/my documents/tech stocks.pgr";
    WriteDocument(named, [] { OneEntry("IBM"); });

    frmMain w;
    // The spy records every title change in order, and this shows that the startup document was
    // opened before the named one.
    QSignalSpy captions(&w, &QWidget::windowTitleChanged);
    // One argument, blanks and all; anything after it is not part of the path.
    ASSERT_TRUE(w.Load({named, "--verbose"}));
    QStringList shown;
    for (const auto& c : captions) shown << c.at(0).toString();
    EXPECT_EQ(shown, (QStringList{"Quorvane - " + startup, "Quorvane - " + named}));
    EXPECT_EQ(g_sDocumentPath, named);
    EXPECT_EQ(g_Portfolio[0].Ticker, "IBM");
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));

    // The switches shown are the second document's, and showing them does not change it.
    EXPECT_EQ(w.chkScheduleEnable->checkState(), Qt::Unchecked);
    EXPECT_FALSE(w.mnuEnableSchedule->isChecked());
    EXPECT_EQ(g_bDocumentModified, 0);
}

TEST_F(MainWindowStart, ADamagedStartupOrCommandLineDocumentIsRefusedAndTheStartGoesOn)
{
    InitAppPath();
    const QString startup = folder + "/DEFAULT.PGR";
    WriteDocument(startup, [] {
        OneEntry("MSFT");
        g_iFrequency = 15;
    });
    // This version's document that lost its end after line 17.
    const QString damaged = folder + "/damaged.pgr";
    WriteDocument(damaged, [] {
        OneEntry("IBM");
        g_iFrequency = 30;
    });
    WriteProgramFile("damaged.pgr", ReadFile(damaged).split('\n').mid(0, 17).join('\n') + '\n');
    auto refusal = [&](const QString& path) {
        return QStringList{"The file " + path + " cannot be read: it is damaged, or it is not a portfolio document."
                           "\n\nIt ends after line 17, before the document is complete."};
    };

    {
        // A good startup document stays open after a damaged one on the command line.
        frmMain w;
        ASSERT_TRUE(w.Load({damaged}));
        EXPECT_EQ(boxes.prompts(), refusal(damaged));
        EXPECT_EQ(g_sDocumentPath, startup);
        EXPECT_EQ(w.windowTitle(), "Quorvane - " + startup);
        EXPECT_EQ(g_Portfolio[0].Ticker, "MSFT");
        // Frequency 15 is the startup document's; the damaged document's 30 must not leak in from
        // the partial read.
        EXPECT_EQ(g_iFrequency, 15);
        EXPECT_EQ(g_bDocumentModified, 0);
        EXPECT_TRUE(DocumentMenusEnabled(w));
    }

    // A damaged startup document: the program starts as without one.
    SaveSetting(AppTitle(), "Settings", "DefaultFile", damaged);
    // RestoreStartupState and boxes.clear undo the first window's effects, so this start is judged
    // on its own.
    RestoreStartupState();
    boxes.clear();
    frmMain w;
    ASSERT_TRUE(w.Load());
    EXPECT_EQ(boxes.prompts(), refusal(damaged));
    EXPECT_EQ(g_sDocumentPath, "");
    EXPECT_EQ(w.windowTitle(), "Quorvane");
    EXPECT_EQ(g_iPortfolioCount, 0);
    // With no document open, frequency and open time go back to their built-in values, not to
    // anything from the damaged file.
    EXPECT_EQ(g_iFrequency, 60);
    EXPECT_EQ(g_sOpenTime, "9:30 am");
    EXPECT_TRUE(DocumentMenusDisabled(w));
}

// A mistake in server.dat or servers.dat is shown at start-up with the file,
// the line and field and what is wrong; what was read before it stays, the
// definitions are read all the same, and the start goes on.
TEST_F(MainWindowStart, AMistakeInTheQuoteServerFilesIsShownWithItsFileAndLine)
{
    InitAppPath();
    const QString list = folder + "/server.dat", definitions = folder + "/servers.dat";
    const QByteArray shippedList = ReadFile(list), shippedDefinitions = ReadFile(definitions);
    const QString damaged = " cannot be read: it is damaged, or it is not a quote server file.\n\n";
    struct Case {
        const char* what;
        QString file;
        int line;               // from 1
        QByteArray from, to;    // what changes on that line
        QString message;
        int services, stocks, options;  // what is loaded after the start
    } cases[] = {
        {"a word for a number in server.dat", list, 6, ",4,", ",four,",
         "ERROR 13 occurred.  Type mismatch\n\nThe file " + list + damaged +
             "Line 6, field 4 should be a number, but it holds \"four\".",
         3, 11, 3},
        {"a word for a number in servers.dat", definitions, 10, "\"% Change\",1", "\"% Change\",one",
         "ERROR 13 occurred.  Type mismatch\n\nThe file " + definitions + damaged +
             "Line 10, field 4 should be a number, but it holds \"one\".",
         13, 1, 0},
        {"more option definitions counted than servers.dat holds", definitions, 69, "3", "5",
         "ERROR 62: The servers.dat file is corrupted.  Please update your servers.dat file.\n\nThe file " +
             definitions + damaged + "It ends after line 87, with 3 of the 5 option definitions that line 69 counts.",
         13, 11, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProgramFile("server.dat", shippedList);
        WriteProgramFile("servers.dat", shippedDefinitions);
        QList<QByteArray> lines = ReadFile(c.file).split('\n');
        // This fails at once if the shipped line no longer holds the expected text, rather than
        // quietly testing a file that was never changed.
        ASSERT_TRUE(lines[c.line - 1].contains(c.from));
        lines[c.line - 1].replace(c.from, c.to);
        WriteProgramFile(QFileInfo(c.file).fileName(), lines.join('\n'));
        // Every case starts from the start-up globals and from a file pair where only one line
        // differs from the shipped files.
        RestoreStartupState();
        boxes.clear();

        frmMain w;
        ASSERT_TRUE(w.Load());
        EXPECT_EQ(boxes.prompts(), QStringList{c.message});
        // The mistake is only reported: the box offers just an OK button.
        EXPECT_EQ(boxes.asked().value(0).buttons(), vbOKOnly);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(g_sDocumentPath, folder + "/DEFAULT.PGR");
        EXPECT_EQ(g_iQuoteServiceCount, c.services);
        // The third service is present in every case, including the first one, which stops after 3
        // services.
        EXPECT_EQ(g_QuoteServices[2].Name, "Amberline Quotes");
        EXPECT_EQ(g_StockQuoteServers.Count(), c.stocks);
        EXPECT_EQ(g_OptionQuoteServers.Count(), c.options);
    }
}

TEST_F(MainWindowStart, SwitchesOfTheStartupDocumentShowWithoutMarkingItChanged)
{
    InitAppPath();
    WriteDocument(folder + "/DEFAULT.PGR", [] {
        // Documents store true as -1 and false as 0, as the checks on g_bPagingEnabled and
        // g_bDocumentModified below also show.
        g_bScheduleEnabled = -1;
        g_bPagingEnabled = -1;
        g_iFlowControl = 2;
    });
    frmMain w;
    ASSERT_TRUE(w.Load());
    EXPECT_EQ(w.chkScheduleEnable->checkState(), Qt::Checked);
    EXPECT_EQ(w.chkPageEnable->checkState(), Qt::Checked);
    EXPECT_TRUE(w.mnuEnableSchedule->isChecked());
    EXPECT_TRUE(w.mnuEnablePaging->isChecked());
    EXPECT_EQ(g_bDocumentModified, 0);
    // The document's flow control, 2, is what the serial line's handshaking is set to.
    EXPECT_EQ(w.Comm1.handshaking(), 2);

    // From then on the boxes are the switches, and changing one changes the document.
    w.chkPageEnable->click();
    EXPECT_EQ(g_bPagingEnabled, 0);
    EXPECT_FALSE(w.mnuEnablePaging->isChecked());
    EXPECT_EQ(g_bDocumentModified, -1);
    w.mnuEnableSchedule->trigger();
    EXPECT_EQ(g_bScheduleEnabled, 0);
    EXPECT_EQ(w.chkScheduleEnable->checkState(), Qt::Unchecked);
    // Turning the schedule off does not stop the minute timer.
    EXPECT_TRUE(w.tmrMinute.isActive());  // the clock keeps going
}

TEST_F(MainWindowStart, AFailingStepIsReportedAndTheStartGoesOn)
{
    InitAppPath();
    // A flow control the serial line does not know.
    WriteDocument(folder + "/DEFAULT.PGR", [] { g_iFlowControl = 7; });
    frmMain w;
    ASSERT_TRUE(w.Load());
    EXPECT_TRUE(w.isVisible());
    // The failure is written to the status box with the Load prefix; the window still shows.
    EXPECT_TRUE(w.txtStatus->toPlainText().contains("frmMain:Load:: Invalid property value   "))
        << qPrintable(w.txtStatus->toPlainText());
    // This start-up value is still in place after the reported failure.
    EXPECT_EQ(g_sProxyPort, "80");
}

TEST_F(MainWindowStart, WithoutTheHttpLibraryTheProgramSaysWhyAndEnds)
{
    // The program's own libweblane.so is a file that is no library.
    QDir().mkpath(folder);
    WriteProgramFile("libweblane.so", "not a library");
    com::SetLibrarySearchFolders({folder});
    // The destructor puts back the default search folders even when the ASSERT_EQ below ends the
    // test early, so later tests can still load the real library.
    struct Restore {
        ~Restore() { com::SetLibrarySearchFolders({}); }
    } restore;

    frmMain w;
    // Load returns false when the library cannot be loaded. The window is never shown, and no HTTP
    // client is created.
    EXPECT_FALSE(w.Load());
    ASSERT_EQ(boxes.count(), 1);
    const MessageBoxRequest& box = boxes.asked().first();
    EXPECT_EQ(box.icon(), vbCritical);
    EXPECT_TRUE(box.prompt.startsWith("Quorvane cannot start: its HTTP client library (Weblane) could not be loaded."))
        << qPrintable(box.prompt);
    EXPECT_TRUE(box.prompt.contains(folder + "/libweblane.so")) << qPrintable(box.prompt);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(g_HTTP, nullptr);
}

TEST_F(MainWindowStart, TheSplashShowsAloneWhileTheProgramStarts)
{
    EXPECT_EQ(frmIntro::VersionText(2, 0), "Version 2.0");
    EXPECT_EQ(frmIntro::VersionText(3, 12), "Version 3.12");

    frmMain w;
    bool splashShown = false, mainHidden = false;
    QString version;
    // The zero-delay timer can only fire while Load is processing events, so it catches the moment
    // when the splash is up and the main window is not yet shown.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<frmIntro*>(top); splash && splash->isVisible()) {
                splashShown = true;
                version = splash->lblVersion->text();
            }
        mainHidden = !w.isVisible();
    });
    ASSERT_TRUE(w.Load());
    EXPECT_TRUE(splashShown);
    EXPECT_TRUE(mainHidden);
    EXPECT_EQ(version, frmIntro::VersionText(VersionMajor(), VersionMinor()));
    // This lets any queued events run before checking that the splash has gone.
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmIntro*>(top) && top->isVisible()) << "the splash is gone once the window shows";
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowStart, TheSplashShowsTheProgramsOwnLogo)
{
    auto* splash = new frmIntro;
    splash->Load();
    QApplication::processEvents();
    // The logo's size is given in twips; it is converted to pixels here so it can be compared on
    // this screen.
    const int side = TwipsToPixels(frmIntro::kLogoTwips);
    const QPixmap logo = splash->imgLogo->pixmap();
    EXPECT_EQ(logo.deviceIndependentSize().toSize(), QSize(side, side));
    // The shipped icon is drawn at the label's own device pixel ratio, so the two images match on
    // high-DPI screens too.
    EXPECT_EQ(logo.toImage(),
              ShippedAppIcon(AppIcon::Program).pixmap(QSize(side, side), logo.devicePixelRatio()).toImage());
    // Drawn whole, inside the splash.
    EXPECT_GE(splash->imgLogo->height(), side);
    // The label's rectangle, mapped into the splash's coordinates, must lie wholly inside the
    // splash, so no part of the logo is cut off.
    EXPECT_TRUE(splash->rect().contains(QRect(splash->imgLogo->mapTo(splash, QPoint(0, 0)), splash->imgLogo->size())));
    splash->close();
}

TEST_F(MainWindowStart, HelpOpensInTheBrowserAtItsContentsOrATopic)
{
    frmMain w;
    ASSERT_TRUE(w.Load());
    QStringList opened;
    // The handler records each URL and reports success, so no browser is opened. It is cleared
    // once the calls are done.
    SetUrlOpenHandler([&](const QString& url) {
        opened << url;
        return true;
    });
    EXPECT_TRUE(ShowHelpContents());
    EXPECT_TRUE(ShowHelpTopic(kHelpStartupFile));
    SetUrlOpenHandler(nullptr);
    // Both calls open the same fully encoded file URL; only the anchor differs (#contents,
    // #startup-file).
    const QString file = QUrl::fromLocalFile(folder + "/quorvane.html").toString(QUrl::FullyEncoded);
    EXPECT_EQ(opened, (QStringList{file + "#contents", file + "#startup-file"}));
    // Every anchor the program points at is in the shipped file.
    const QByteArray html = ReadFile(folder + "/quorvane.html");
    for (const char* anchor : {"id=\"contents\"", "id=\"startup-file\""}) EXPECT_TRUE(html.contains(anchor)) << anchor;

    // A help file that has gone is reported, not opened.
    QFile::remove(folder + "/quorvane.html");
    // Once the file has gone, the call returns false and shows a single box instead of opening
    // anything.
    EXPECT_FALSE(ShowHelpContents());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.asked().first().prompt.contains("quorvane.html cannot be found"));
}

} // namespace
