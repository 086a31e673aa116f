// The two guards every network run goes through: one run at a time, and the
// minute timer held while any window or run needs it stopped.
#include <QStringList>
#include <gtest/gtest.h>

#include "update/CommRun.h"
#include "update/MinuteTimer.h"

TEST(CommRunTest, ASecondRunIsRefusedWhileTheFirstHoldsTheLine)
{
    {
        CommRun update("Update");
        ASSERT_TRUE(update.acquired());
        EXPECT_TRUE(CommRunActive());
        EXPECT_EQ(CommRunName(), "Update");

        CommRun mail("Mail check");
        EXPECT_FALSE(mail.acquired());
        EXPECT_EQ(CommRunRefusedText("Mail check"), "Mail check refused: Update is in progress.");
        // The refused one gives nothing back when it goes.
    }
    EXPECT_FALSE(CommRunActive());
    CommRun again("Mail check");
    EXPECT_TRUE(again.acquired());
}

TEST(MinuteTimerTest, StopsAtTheFirstHoldAndStartsOnlyWhenTheLastIsGiven)
{
    ResetMinuteTimer();
    QStringList calls;
    SetMinuteTimerControl([&](bool run) { calls << (run ? "start" : "stop"); });
    {
        MinuteTimerHold portfolioWindow;
        {
            MinuteTimerHold cycle;
            EXPECT_EQ(MinuteTimerHolds(), 2);
        }
        EXPECT_FALSE(MinuteTimerFree());  // the window still holds it
    }
    EXPECT_TRUE(MinuteTimerFree());
    ReleaseMinuteTimer();  // one too many: ignored
    EXPECT_EQ(MinuteTimerHolds(), 0);
    EXPECT_EQ(calls, (QStringList{"stop", "start"}));
    ResetMinuteTimer();
}
