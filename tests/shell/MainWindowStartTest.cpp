// Starting the program: the main window opens with its activity box, and the
// activity log starts in the program folder, moving the last run's log aside.
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "common/AppPath.h"
#include "common/StatusLine.h"
#include "shell/frmMain.h"
#include "support/TestEnv.h"

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(MainWindowStart, OpensWithTheActivityBoxAndLogsInTheProgramFolder)
{
    // A new user's program folder, as the start-up finds it on a fresh machine.
    struct KeepProgramFolder {
        QString path = g_sAppPath;
        QByteArray home = qgetenv("QUORVANE_HOME");
        ~KeepProgramFolder()
        {
            g_sAppPath = path;
            qputenv("QUORVANE_HOME", home);
        }
    } keep;
    const QString folder = testenv::MakeTempDir() + "/new user";
    qputenv("QUORVANE_HOME", folder.toLocal8Bit());
    g_sAppPath.clear();
    testenv::ScriptedBoxes boxes;

    {
        frmMain first;
        ASSERT_TRUE(first.Load());
        first.show();
        EXPECT_TRUE(first.isVisible());
        EXPECT_EQ(g_sAppPath, folder);
        EXPECT_EQ(FileBytes(folder + "/activity.txt"), QByteArray());
        EXPECT_FALSE(QFileInfo::exists(folder + "/activity.old"));
        AddStatusLine("first run");
        EXPECT_TRUE(first.txtStatus->toPlainText().startsWith("first run   "));
        EXPECT_TRUE(FileBytes(folder + "/activity.txt").startsWith("first run "));
    }
    {
        // The next start keeps the last run's log as activity.old.
        frmMain second;
        ASSERT_TRUE(second.Load());
        EXPECT_TRUE(FileBytes(folder + "/activity.old").startsWith("first run "));
        EXPECT_EQ(FileBytes(folder + "/activity.txt"), QByteArray());
        EXPECT_EQ(second.txtStatus->toPlainText(), QString());
    }
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));
}
