// New, Open, Save and Save As with scripted file dialogs and message boxes.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "ShellFixture.h"
#include "common/VersionText.h"
#include "model/PortfolioDocument.h"
#include "shell/frmMain.h"

namespace {

// Starts without a document; each case opens what it needs.
class DocumentCommands : public shelltest::RunningProgram {
protected:
    // Cleared in the constructor, before the fixture's SetUp runs, so each case starts with no
    // document open and opens what it needs itself.
    DocumentCommands() { withStartupDocument = false; }

    // A document on disk with one portfolio entry.
    QString MakeDocument(const QString& name, const char* ticker, bool scheduleOn = false)
    {
        const QString path = folder + "/" + name;
        // SavePortfolioFile writes from the globals, so the table, count and schedule switch are
        // swapped for a one-entry document and put back afterwards; the open document is left as
        // it was.
        const auto keepTable = g_Portfolio;
        const qint16 keepCount = g_iPortfolioCount, keepSchedule = g_bScheduleEnabled;
        g_iPortfolioCount = 1;
        g_Portfolio[0].Ticker = ticker;
        // The schedule switch is stored as -1 for on and 0 for off.
        g_bScheduleEnabled = scheduleOn ? -1 : 0;
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; a failed save still returns the path.
        EXPECT_TRUE(SavePortfolioFile(path, QString()));
        g_Portfolio = keepTable;
        g_iPortfolioCount = keepCount;
        g_bScheduleEnabled = keepSchedule;
        return path;
    }
    // Opens a document through the Open command.
    void Open(const QString& path)
    {
        // The answer is queued before the command, because mnuOpen_Click asks the file dialog
        // during the call.
        dialogs.answer(path);
        window->mnuOpen_Click();
    }
    QString Caption() const { return window->windowTitle(); }
};

TEST_F(DocumentCommands, OpenLoadsTheChosenDocumentAndShowsItsSwitches)
{
    const QString path = MakeDocument("schedule on.pgr", "IBM", true);
    int holdsDuringDialog = -1;
    // The handler checks the request the Open command makes and records how many holds the minute
    // timer has while the dialog is up.
    SetFileDialogHandler([&](const FileDialogRequest& r) {
        holdsDuringDialog = MinuteTimerHolds();
        EXPECT_EQ(r.kind, FileDialogRequest::Open);
        EXPECT_EQ(r.title, "Open File");
        EXPECT_EQ(r.filter, "Quorvane Files (*.pgr);;All Files (*)");
        EXPECT_EQ(r.defaultSuffix, "pgr");
        EXPECT_EQ(r.folder, folder);
        return path;
    });
    // trigger goes through the menu action, so the action's connection to the Open command is
    // exercised as well.
    window->mnuOpen->trigger();
    EXPECT_EQ(holdsDuringDialog, 1);  // no scheduled update while the document changes
    // After the command the hold is released and the timer is running again.
    EXPECT_TRUE(MinuteTimerFree());
    EXPECT_TRUE(window->tmrMinute.isActive());
    EXPECT_EQ(g_sDocumentPath, path);
    EXPECT_EQ(Caption(), "Quorvane - " + path);
    EXPECT_EQ(g_Portfolio[0].Ticker, "IBM");
    EXPECT_TRUE(window->mnuEdit->isEnabled());
    // The switches follow the document, which does not count as changed for it.
    EXPECT_EQ(window->chkScheduleEnable->checkState(), Qt::Checked);
    EXPECT_TRUE(window->mnuEnableSchedule->isChecked());
    // 0 means unchanged; loading the document's switches must not set it to -1.
    EXPECT_EQ(g_bDocumentModified, 0);
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));
}

TEST_F(DocumentCommands, CancelledOpenChangesNothing)
{
    const QString path = MakeDocument("first.pgr", "IBM");
    Open(path);
    window->mnuOpen_Click();  // the dialog answers nothing: cancelled
    EXPECT_EQ(g_sDocumentPath, path);
    EXPECT_EQ(g_Portfolio[0].Ticker, "IBM");
    // The hold taken for the dialog is released even when the dialog is cancelled.
    EXPECT_TRUE(MinuteTimerFree());
    EXPECT_TRUE(window->tmrMinute.isActive());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DocumentCommands, ADocumentThatCannotBeReadKeepsTheOpenOne)
{
    // This version's document, to be cut after its first lines.
    QFile whole(MakeDocument("whole.pgr", "MSFT"));
    // The document kept open has its schedule on, so the checkbox check below shows that its
    // switches survive each failed open.
    const QString path = MakeDocument("first.pgr", "IBM", true);
    Open(path);
    ASSERT_EQ(g_bDocumentModified, 0);
    // Settings of the open document that the others do not hold.
    const QString smtpHost = g_sSMTPHostName = "mail.example.com";
    const qint16 frequency = g_iFrequency = 15;
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = whole.readAll().split('\n');
    // firstLines(n) joins the first n lines with newlines and adds a trailing one, giving a copy
    // of whole.pgr that ends early.
    auto firstLines = [&](int n) { return lines.mid(0, n).join('\n') + '\n'; };
    QByteArray noise(2000, '\0');
    // A fixed formula reduced modulo 251 fills the 2000 bytes, so the noise is the same on every
    // run.
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + i / 3) % 251);

    // Each case pairs the file's bytes with the reason expected after "cannot be read: "; the
    // prompt is only checked to start with that text.
    const struct {
        const char* what;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"random bytes", noise, "it is damaged, or it is not a portfolio document."},
        {"a bad number field", "\"\",\"\",\"\",\"\",not a number\r\n",
         "it is damaged, or it is not a portfolio document.\n\nLine 1, field 5 should be a number, but it holds "
         "\"not a number\"."},
        {"ending before its version line", firstLines(9), "it is damaged, or it is not a portfolio document.\n\nIt ends "
         "after line 9, before the line that names the program version that wrote it."},
        {"ending after its version line", firstLines(20), "it is damaged, or it is not a portfolio document.\n\nIt ends "
         "after line 20, before the document is complete."},
        {"an empty file", "", "it is empty, so it is not a portfolio document."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rewrites the same broken.pgr, so no case depends on a file left by another.
        WriteProgramFile("broken.pgr", c.bytes);
        const QString broken = folder + "/broken.pgr";
        boxes.clear();
        Open(broken);
        // Exactly one message box per failed open, titled with the program title.
        EXPECT_EQ(boxes.count(), 1);
        const MessageBoxRequest asked = boxes.asked().value(0);
        EXPECT_TRUE(asked.prompt.startsWith("The file " + broken + " cannot be read: " + c.why)) << qPrintable(asked.prompt);
        EXPECT_EQ(asked.title, AppTitle());
        // The open document, its name and its settings stay as they were.
        EXPECT_EQ(g_sDocumentPath, path);
        EXPECT_EQ(Caption(), "Quorvane - " + path);
        EXPECT_EQ(g_Portfolio[0].Ticker, "IBM");
        EXPECT_EQ(g_iPortfolioCount, 1);
        EXPECT_EQ(g_sSMTPHostName, smtpHost);
        EXPECT_EQ(g_iFrequency, frequency);
        EXPECT_EQ(window->chkScheduleEnable->checkState(), Qt::Checked);
        // A failed open neither loads the file nor marks the document changed.
        EXPECT_EQ(g_bDocumentModified, 0);
    }

    // An older program's document that ends early is converted and becomes the open one.
    QByteArray older = firstLines(20);
    // The current version string in the cut copy is replaced with an older one, so the same 20
    // lines that fail as this version's document are read as an older document.
    older.replace("\"" + GetVersionString().toLatin1() + "\"", "\"2.0.0022\"");
    WriteProgramFile("older.pgr", older);
    boxes.clear();
    Open(folder + "/older.pgr");
    EXPECT_EQ(boxes.prompts(),
              QStringList{"Your data file is an older version.  Saving this file will convert it to the new version."});
    EXPECT_EQ(g_sDocumentPath, folder + "/older.pgr");
    EXPECT_EQ(Caption(), "Quorvane - " + folder + "/older.pgr");
    EXPECT_EQ(g_Portfolio[0].Ticker, "MSFT");
    // -1: the converted document counts as changed, so a later New or Open would offer to save it.
    EXPECT_EQ(g_bDocumentModified, -1);
}

TEST_F(DocumentCommands, NewStartsAnEmptyUntitledDocumentFromTheCurrentSettings)
{
    // With no startup document the Edit menu starts disabled; New must enable it.
    EXPECT_FALSE(window->mnuEdit->isEnabled());
    Open(MakeDocument("first.pgr", "IBM", true));
    window->mnuNew->trigger();
    EXPECT_EQ(boxes.count(), 0);  // nothing changed yet: nothing to ask
    EXPECT_EQ(g_sDocumentPath, "");
    EXPECT_EQ(Caption(), "Quorvane");
    EXPECT_EQ(g_iPortfolioCount, 0);
    // A new document starts marked changed (-1) even though it is empty.
    EXPECT_EQ(g_bDocumentModified, -1);
    EXPECT_EQ(g_bScheduleEnabled, -1);  // the settings stay
    EXPECT_TRUE(window->mnuEdit->isEnabled());
    EXPECT_TRUE(window->mnuPaging->isEnabled());
    EXPECT_TRUE(window->mnuSettings->isEnabled());
}

TEST_F(DocumentCommands, UnsavedChangesAreOfferedForSavingBeforeNewOrOpen)
{
    const QString first = MakeDocument("first.pgr", "IBM");
    const QString second = MakeDocument("second.pgr", "MSFT");
    struct Case {
        const char* name;
        int answer;
        bool untitled;         // the changed document has no name yet
        const char* saveAs;    // the Save As dialog's answer for an untitled one
        bool goesOn;           // the command goes on
        bool firstRewritten;   // the changed document was written to first.pgr
    };
    // The answer is queued for the save question; a non-empty saveAs is appended to folder to form
    // the Save As dialog's answer.
    const Case cases[] = {
        {"Cancel keeps the document", vbCancel, false, "", false, false},
        {"No drops the changes", vbNo, false, "", true, false},
        {"Yes saves them first", vbYes, false, "", true, true},
        {"Yes on an untitled document asks for a name", vbYes, true, "/new.pgr", true, false},
        {"Yes with the name dialog cancelled stops", vbYes, true, "", false, false},
    };
    // Every case runs for both Open and New, and each round starts by rewriting and reopening
    // first.pgr.
    for (const char* command : {"Open", "New"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command) + ": " + c.name);
            // Cleared before Open, so reopening first.pgr asks no save question of its own.
            g_bDocumentModified = 0;
            // Rewritten each round, because a Yes case overwrites first.pgr with the changed
            // entry.
            MakeDocument("first.pgr", "IBM");
            Open(first);
            if (c.untitled) window->mnuNew_Click();
            // The change is made after any New, so titled and untitled cases hold the same changed
            // entry; the count is set to 1 because New leaves it at 0.
            g_Portfolio[0].Ticker = "CHANGED";
            g_iPortfolioCount = 1;
            g_bDocumentModified = -1;
            // The bytes before the command, used to tell whether the save question wrote
            // first.pgr.
            const QByteArray before = ReadFile(first);
            // Removes new.pgr from the previous round, so the check below reads only this round's
            // file.
            QFile::remove(folder + "/new.pgr");
            boxes.clear();
            boxes.answer(c.answer);
            // Queued first, since the Save As dialog comes before the Open dialog; an empty saveAs
            // queues an empty answer, which cancels the dialog.
            if (c.untitled) dialogs.answer(QString(c.saveAs).isEmpty() ? QString() : folder + c.saveAs);
            if (QString(command) == "Open") {
                dialogs.answer(second);
                window->mnuOpen_Click();
            } else {
                window->mnuNew_Click();
            }
            // Exactly one question, with Yes, No and Cancel buttons and the question icon.
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.asked().first().buttons(), vbYesNoCancel);
            EXPECT_EQ(boxes.asked().first().icon(), vbQuestion);
            // Only a Yes on a titled document rewrites first.pgr.
            EXPECT_EQ(ReadFile(first) != before, c.firstRewritten);
            if (c.untitled && !QString(c.saveAs).isEmpty()) {
                EXPECT_TRUE(ReadFile(folder + c.saveAs).contains("\"CHANGED\""));
            }
            // When the command stops, the changed entry and its mark stay.
            if (!c.goesOn) {
                EXPECT_EQ(g_Portfolio[0].Ticker, "CHANGED");
                EXPECT_EQ(g_bDocumentModified, -1);
            } else if (QString(command) == "Open") {
                EXPECT_EQ(g_sDocumentPath, second);
                EXPECT_EQ(g_Portfolio[0].Ticker, "MSFT");
            } else {
                EXPECT_EQ(g_sDocumentPath, "");
                EXPECT_EQ(g_iPortfolioCount, 0);
            }
            // Drops answers left unused, such as the Open answer after a Cancel.
            dialogs.clear();
        }
    }
}

TEST_F(DocumentCommands, SaveWritesTheTitledDocumentAndAsksANameForAnUntitledOne)
{
    const QString path = MakeDocument("first.pgr", "IBM");
    Open(path);
    g_Portfolio[0].Ticker = "AAPL";
    g_bDocumentModified = -1;
    // Stays -1 if no dialog is asked, which the check after the titled save relies on.
    int holds = -1;
    SetFileDialogHandler([&](const FileDialogRequest&) {
        holds = MinuteTimerHolds();
        return folder + "/named.pgr";
    });
    window->mnuSave->trigger();
    EXPECT_EQ(holds, -1);  // no dialog for a titled document
    EXPECT_TRUE(ReadFile(path).contains("\"AAPL\""));
    // A successful save clears the changed mark.
    EXPECT_EQ(g_bDocumentModified, 0);

    // Untitled: the Save As dialog with the plain pattern, no startup question,
    // and the minute timer keeps running.
    window->mnuNew_Click();
    FileDialogRequest request;
    SetFileDialogHandler([&](const FileDialogRequest& r) {
        holds = MinuteTimerHolds();
        request = r;
        return folder + "/named.pgr";
    });
    window->mnuSave->trigger();
    EXPECT_EQ(request.kind, FileDialogRequest::Save);
    EXPECT_EQ(request.title, "Save File As");
    EXPECT_EQ(request.filter, "*.pgr");
    EXPECT_EQ(request.defaultSuffix, "pgr");
    // 0: this dialog runs without holding the minute timer, unlike Open and Save As.
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(g_sDocumentPath, folder + "/named.pgr");
    EXPECT_EQ(Caption(), "Quorvane - " + folder + "/named.pgr");
    EXPECT_TRUE(QFileInfo::exists(folder + "/named.pgr"));
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));

    // A cancelled dialog leaves the document untitled.
    window->mnuNew_Click();
    // An empty answer is a cancelled dialog.
    SetFileDialogHandler([](const FileDialogRequest&) { return QString(); });
    window->mnuSave_Click();
    EXPECT_EQ(g_sDocumentPath, "");
    // Still marked changed, since nothing was written.
    EXPECT_EQ(g_bDocumentModified, -1);
}

TEST_F(DocumentCommands, SaveAsAsksWhetherTheDocumentBecomesTheStartupFile)
{
    Open(MakeDocument("first.pgr", "IBM"));
    const QString target = folder + "/copy.pgr";
    // A known startup file, so the No answer can be shown to leave it unchanged.
    SaveSetting(AppTitle(), "Settings", "DefaultFile", "kept.pgr");

    FileDialogRequest request;
    int holds = -1;
    SetFileDialogHandler([&](const FileDialogRequest& r) {
        request = r;
        holds = MinuteTimerHolds();
        return target;
    });
    // The answer to the startup question, queued before the command that asks it.
    boxes.answer(vbNo);
    window->mnuSaveAs->trigger();
    EXPECT_EQ(request.title, "Save File As");
    EXPECT_EQ(request.filter, "Quorvane Files (*.pgr);;All Files (*)");
    EXPECT_EQ(request.defaultSuffix, "pgr");
    // Save As holds the minute timer while its dialog is up, unlike Save of an untitled document.
    EXPECT_EQ(holds, 1);
    EXPECT_TRUE(MinuteTimerFree());
    EXPECT_TRUE(ReadFile(target).contains("\"IBM\""));
    EXPECT_EQ(g_sDocumentPath, target);
    EXPECT_EQ(Caption(), "Quorvane - " + target);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.asked().first().prompt, "Do you want this to be your startup file?");
    EXPECT_EQ(boxes.asked().first().buttons(), vbYesNo);
    // No keeps the earlier startup file.
    EXPECT_EQ(User("DefaultFile"), "kept.pgr");

    // The second Save As reuses the same handler and target; Yes stores the target as the startup
    // file.
    boxes.answer(vbYes);
    window->mnuSaveAs_Click();
    EXPECT_EQ(User("DefaultFile"), target);
}

// Open, Save and Save As that fail on the file say which file and why; the
// open document keeps its name, its contents and its changed mark, and a Save As
// that wrote nothing asks nothing more. Every case fails for root too: a folder
// that does not exist, a file where the folder should be, a folder where the
// file should be.
TEST_F(DocumentCommands, FileErrorsOfOpenSaveAndSaveAsNameTheFileAndKeepTheOpenDocument)
{
    const QString first = MakeDocument("first.pgr", "IBM");
    const QString missingFolder = folder + "/no such folder/copy.pgr";
    const QString underAFile = first + "/copy.pgr";
    const QString aFolder = folder + "/a folder.pgr";
    ASSERT_TRUE(QDir().mkpath(aFolder));
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    // The only document in sub, so the Save cases can remove sub or replace its file without
    // touching first.pgr.
    const QString inSub = MakeDocument("sub/doc.pgr", "IBM");
    const QString noPath = "ERROR 76: That path doesn't exist.";
    const QString noFolder = "its folder does not exist.";
    // cannotRead builds a whole Open message; cannotWrite puts the error text and a blank line
    // before the file's reason.
    auto cannotRead = [](const QString& path, const QString& why) { return "The file " + path + " cannot be read: " + why; };
    auto cannotWrite = [](const QString& error, const QString& path, const QString& why) {
        return error + "\n\nThe file " + path + " cannot be written: " + why;
    };
    const QString folderInTheWay = "it is a folder, or you are not allowed to write in its folder.";

    enum Command { OpenIt, SaveIt, SaveItAs };
    struct Case {
        const char* what;
        Command command;
        QString open;                    // the document open when the command runs ("" = a new, untitled one)
        std::function<void()> breakIt;   // what happens to the disk after it was opened
        QString chosen;                  // the file dialog's answer
        QString message;
    };
    const Case cases[] = {
        {"Open from a folder that does not exist", OpenIt, first, {}, missingFolder,
         cannotRead(missingFolder, noFolder)},
        {"Open below a file", OpenIt, first, {}, underAFile, cannotRead(underAFile, noFolder)},
        {"Open a folder", OpenIt, first, {}, aFolder,
         cannotRead(aFolder, "it is a folder, or you are not allowed to read it.")},
        {"Save As into a folder that does not exist", SaveItAs, first, {}, missingFolder,
         cannotWrite(noPath, missingFolder, noFolder)},
        {"Save As below a file", SaveItAs, first, {}, underAFile, cannotWrite(noPath, underAFile, noFolder)},
        {"Save As onto a folder", SaveItAs, first, {}, aFolder,
         cannotWrite("ERROR 75 occurred.", aFolder, folderInTheWay)},
        {"Save of a document whose folder has gone", SaveIt, inSub,
         [&] { QDir(folder + "/sub").removeRecursively(); }, "", cannotWrite(noPath, inSub, noFolder)},
        {"Save of a document whose file became a folder", SaveIt, inSub,
         [&] {
             // The file is replaced by a folder of the same name after it was opened, so the next
             // Save meets a folder.
             QFile::remove(inSub);
             QDir().mkpath(inSub);
         },
         "", cannotWrite("ERROR 75 occurred.", inSub, folderInTheWay)},
        {"Save of an untitled document into a folder that does not exist", SaveIt, "", {}, missingFolder,
         cannotWrite(noPath, missingFolder, noFolder)},
        {"Save of an untitled document below a file", SaveIt, "", {}, underAFile,
         cannotWrite(noPath, underAFile, noFolder)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.open.isEmpty()) {
            // As it was before an earlier case broke it.
            QDir().mkpath(QFileInfo(c.open).absolutePath());
            // A folder left where the file belongs by an earlier case is removed before the file
            // is written again.
            if (QFileInfo(c.open).isDir()) QDir(c.open).removeRecursively();
            // The path relative to folder, since MakeDocument prepends folder: folder +
            // "/sub/doc.pgr" gives "sub/doc.pgr".
            MakeDocument(c.open.mid(folder.size() + 1), "IBM");
            Open(c.open);
        } else {
            g_bDocumentModified = 0;
            // An untitled case starts from New; the mark is cleared first so New asks no save
            // question.
            window->mnuNew_Click();
        }
        if (c.breakIt) c.breakIt();
        // Open asks nothing first for a document without changes.
        g_bDocumentModified = c.command == OpenIt ? 0 : -1;
        // The mark and caption are taken after setup, so the checks compare with the state right
        // before the command.
        const qint16 modified = g_bDocumentModified;
        const QString caption = Caption();
        // A known startup file, so a Save As that went on to change it would show up in the check
        // below.
        SaveSetting(AppTitle(), "Settings", "DefaultFile", "kept.pgr");
        boxes.clear();
        dialogs.clear();
        // An empty chosen queues nothing; the Save cases with a named document ask no dialog.
        if (!c.chosen.isEmpty()) dialogs.answer(c.chosen);
        switch (c.command) {
        case OpenIt: window->mnuOpen_Click(); break;
        case SaveIt: window->mnuSave_Click(); break;
        case SaveItAs: window->mnuSaveAs_Click(); break;
        }
        // Exactly one message, and it names the file and the reason.
        EXPECT_EQ(boxes.prompts(), QStringList{c.message});
        // The document keeps its path, which stays "" for an untitled one.
        EXPECT_EQ(g_sDocumentPath, c.open);
        EXPECT_EQ(Caption(), caption);
        EXPECT_EQ(g_bDocumentModified, modified);
        if (!c.open.isEmpty()) {
            EXPECT_EQ(g_Portfolio[0].Ticker, "IBM");
        }
        EXPECT_EQ(User("DefaultFile"), "kept.pgr");
        // After every failure the minute timer has no hold and is running again.
        EXPECT_TRUE(MinuteTimerFree());
        EXPECT_TRUE(window->tmrMinute.isActive());
    }

    // A cancelled Save As: nothing at all.
    Open(first);
    boxes.clear();
    dialogs.clear();
    // No answer is queued, so the dialog is cancelled and no startup question follows.
    window->mnuSaveAs_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(g_sDocumentPath, first);
}

} // namespace
