// The activity log: rotation to ".old", one line per call, and what happens
// when the folder cannot be written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "common/CLogFile.h"
#include "common/Clock.h"
#include "common/StatusLine.h"
#include "common/TextBox.h"
#include "support/TestEnv.h"

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

// ASSERT_TRUE in a void helper returns only from the helper on failure, so the calling test keeps
// running and then fails on the file's contents.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// While one of these is alive, every timestamp the log writes is the same fixed time, so whole
// lines can be compared byte for byte; the destructor installs an empty function again even when
// an assertion fails.
struct FixedClock {
    FixedClock() { SetNowFunction([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5)); }); }
    ~FixedClock() { SetNowFunction({}); }
};

} // namespace

// The old name keeps the text before the first dot and adds ".old": "a.b.txt" gives "a.old", a
// name without a dot gains the suffix, and ".txt" has an empty base, so it gives ".old".
TEST(CLogFileTest, OldNameIsTheNameBeforeTheFirstDot)
{
    const struct {
        const char* name;
        const char* old;
    } cases[] = {
        {"activity.txt", "activity.old"}, {"a.b.txt", "a.old"}, {"log", "log.old"}, {".txt", ".old"},
    };
    for (const auto& c : cases) EXPECT_EQ(CLogFile::OldNameFor(c.name), QString(c.old)) << c.name;
}

TEST(CLogFileTest, RotatesOnEachChangeFromOffToOn)
{
    // Each sequence of LogEnable values, with a line logged after each step;
    // the expected number of rotations shows in how many generations moved.
    const struct {
        std::vector<bool> steps;
        // The expected number of times the current log was moved to ".old".
        int rotations;
    } cases[] = {
        {{true}, 1},
        {{true, true}, 1},
        {{true, false, true}, 2},
        {{false, true}, 1},
        {{false}, 0},
    };
    FixedClock clock;
    for (const auto& c : cases) {
        // Each case gets its own folder, so no ".old" left by an earlier case is counted.
        const QString dir = testenv::MakeTempDir();
        // The seeded "gen0" line is what the first rotation must move aside.
        writeFile(dir + "/activity.txt", "gen0\r\n");
        CLogFile log;
        log.setLogFileName("activity.txt");
        log.setPath(dir);
        int gen = 0;
        for (bool on : c.steps) {
            // Only a change from off to on rotates: {true, true} rotates once. In {true, false,
            // true} the first enable moves "gen0" aside and logs gen1, the disabled step writes
            // nothing, and the second enable moves the gen1 file over the old ".old".
            log.setLogEnable(on);
            log.LogMessage(QString("gen%1").arg(++gen));
        }
        // Every rotation moves the current log aside: count by what .old holds.
        QByteArray old = readAll(dir + "/activity.old");
        // With the log never enabled, neither file is touched: no ".old" appears and the seeded
        // line stays.
        if (c.rotations == 0) {
            EXPECT_EQ(old, "<missing>");
            EXPECT_EQ(readAll(dir + "/activity.txt"), "gen0\r\n");
        } else if (c.rotations == 1) {
            EXPECT_EQ(old, "gen0\r\n");
        } else {
            // The second rotation replaced the first .old with the lines of the first enabled run.
            EXPECT_TRUE(old.startsWith("gen1 ")) << old.constData();
        }
    }
}

// With no current log, enabling has nothing to rotate, so the existing ".old" survives and an
// empty log file is created.
TEST(CLogFileTest, MissingLogLeavesOldFileUntouchedAndCreatesEmptyLog)
{
    const QString dir = testenv::MakeTempDir();
    writeFile(dir + "/activity.old", "previous");
    CLogFile log;
    log.setLogFileName("activity.txt");
    log.setPath(dir);
    log.setLogEnable(true);
    EXPECT_EQ(readAll(dir + "/activity.old"), "previous");
    EXPECT_EQ(readAll(dir + "/activity.txt"), "");
}

TEST(CLogFileTest, LinesHaveOneBlankBeforeTheDateAndKeepCallOrder)
{
    FixedClock clock;
    const QString dir = testenv::MakeTempDir();
    CLogFile log;
    log.setLogFileName("activity.txt");
    log.setPath(dir);
    log.setLogEnable(true);
    TextBox box;
    box.setText("x");
    log.LogMessage("first", &box);
    log.LogMessage("second");
    // Each line is the message, one blank, the timestamp and CR LF; the second call has no box, so
    // it goes only to the file.
    EXPECT_EQ(readAll(dir + "/activity.txt"), "first 2026-12-16 09:30:05\r\nsecond 2026-12-16 09:30:05\r\n");
    // The box gets the same line appended after its existing text.
    EXPECT_EQ(box.text(), QString("xfirst 2026-12-16 09:30:05\r\n"));
}

// A log is disabled until setLogEnable(true), so nothing is created and the box keeps its text.
TEST(CLogFileTest, DisabledLogWritesNothingAndLeavesTheBox)
{
    const QString dir = testenv::MakeTempDir();
    CLogFile log;
    log.setLogFileName("activity.txt");
    log.setPath(dir);
    TextBox box;
    box.setText("before");
    log.LogMessage("line", &box);
    EXPECT_FALSE(QFileInfo::exists(dir + "/activity.txt"));
    EXPECT_EQ(box.text(), QString("before"));
}

// ScriptedBoxes records prompts in place of showing them. Without a path the enable is refused,
// LogEnable stays false and exactly one message appears.
TEST(CLogFileTest, EnablingWithoutPathOrNameAsksNothingElseAndChangesNothing)
{
    testenv::ScriptedBoxes boxes;
    CLogFile log;
    log.setLogFileName("activity.txt");
    log.setLogEnable(true);
    EXPECT_FALSE(log.LogEnable());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.prompts()[0], QString("Invalid path or filename in LogFile Class"));
}

// The default object creates one missing folder level; the object built with false only stores the
// path; two missing levels throw.
TEST(CLogFileTest, PathCreatesOneMissingFolderLevelOnlyInTheProgramsCopy)
{
    const QString dir = testenv::MakeTempDir();
    CLogFile program;
    program.setPath(dir + "/logs");
    EXPECT_TRUE(QFileInfo(dir + "/logs").isDir());

    CLogFile library(false);
    library.setPath(dir + "/other");
    EXPECT_FALSE(QFileInfo::exists(dir + "/other"));
    EXPECT_EQ(library.Path(), dir + "/other");

    EXPECT_THROW(program.setPath(dir + "/a/b"), std::exception);
}

TEST(CLogFileTest, UnwritableFolderIsReportedOnceAndLinesStayInTheActivityBox)
{
    // A folder with the log's name makes every open of the log fail.
    const QString dir = testenv::MakeTempDir();
    // A file where the log file should be a writable file: opening it fails for
    // root too, unlike a folder without write permission.
    QDir().mkpath(dir + "/activity.txt");
    testenv::ScriptedBoxes boxes;
    CLogFile log;
    log.setLogFileName("activity.txt");
    log.setPath(dir);
    log.setLogEnable(true);
    // AddStatusLine writes through the global log, so it is pointed at this one and restored
    // afterwards.
    CLogFile* saved = g_LogFile;
    g_LogFile = &log;
    TextBox box;
    SetStatusBox(&box);
    for (int i = 0; i < 5; ++i) AddStatusLine(QString("line %1").arg(i));
    SetStatusBox(nullptr);
    g_LogFile = saved;
    // Five failed writes give one message, and all five lines still reach the box.
    EXPECT_EQ(boxes.count(), 1) << boxes.prompts().join(" | ").toStdString();
    EXPECT_EQ(box.text().count("\r\n"), 5);
    EXPECT_TRUE(box.text().contains("line 4   "));
}
