// The window helpers: check boxes with the program's check values, and the
// layout keeper.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include "common/ui/CResize.h"
#include "common/ui/CheckBoxes.h"
#include "common/ui/Twips.h"

TEST(CheckBoxTest, ConversionsAgainstARealCheckBox)
{
    const struct {
        int stored;        // the program's check value put into the box
        int readBack;      // the value read from the box
        qint16 asBool;     // CheckToBool of it
        int writtenBack;   // BoolToCheck(asBool) put into the box and read again
        Qt::CheckState qt; // what Qt shows
    } cases[] = {
        {0, 0, 0, 0, Qt::Unchecked},
        {1, 1, -1, 1, Qt::Checked},
        {2, 2, -1, 1, Qt::PartiallyChecked}, // greyed reads true; writing true makes it plain checked
    };
    for (const auto& c : cases) {
        QCheckBox box;
        SetCheckValue(&box, c.stored);
        EXPECT_EQ(box.checkState(), c.qt);
        EXPECT_EQ(CheckValue(&box), c.readBack);
        EXPECT_EQ(CheckToBool(static_cast<qint16>(CheckValue(&box))), c.asBool);
        SetCheckValue(&box, BoolToCheck(c.asBool));
        EXPECT_EQ(CheckValue(&box), c.writtenBack);
    }
    EXPECT_EQ(BoolToCheck(1), 1);
    EXPECT_EQ(CheckToBool(7), -1);
}

namespace {
// A window with one control placed 10 px from the left/top and 20 px from the right/bottom.
struct Layout {
    QWidget win;
    QPlainTextEdit* ctl;
    Layout(int w, int h)
    {
        win.resize(w, h);
        ctl = new QPlainTextEdit(&win);
        ctl->setGeometry(10, 10, w - 30, h - 30);
    }
};
} // namespace

TEST(CResizeTest, KeepsMarginsMinimumsAndClampsAtZero)
{
    {
        Layout l(400, 300);
        CResize r;
        r.MinFrmWidth = PixelsToTwips(200);
        r.MinFrmHeight = PixelsToTwips(150);
        r.GetPositions(&l.win, l.ctl);
        l.win.resize(600, 500);
        r.ResizeCtrl(&l.win, l.ctl);
        EXPECT_EQ(l.ctl->geometry(), QRect(10, 10, 570, 470));
        // Dragged below the minimum: springs back on the next resize.
        l.win.resize(50, 40);
        r.ResizeCtrl(&l.win, l.ctl);
        EXPECT_EQ(l.win.size(), QSize(200, 150));
        EXPECT_EQ(l.ctl->size(), QSize(170, 120));
    }
    {
        // No minimum: a window too small for the margins gives a control of size 0.
        Layout l(400, 300);
        CResize r;
        r.GetPositions(&l.win, l.ctl);
        l.win.resize(20, 20);
        r.ResizeCtrl(&l.win, l.ctl);
        EXPECT_EQ(l.ctl->size(), QSize(0, 0));
    }
    {
        // Fixed height, fixed to the bottom: keeps its height, moves with the bottom edge.
        Layout l(400, 300);
        CResize r;
        r.FixedHeight = true;
        r.FixedToBottom = true;
        r.GetPositions(&l.win, l.ctl);
        l.win.resize(400, 400);
        r.ResizeCtrl(&l.win, l.ctl);
        EXPECT_EQ(l.ctl->geometry(), QRect(10, 110, 370, 270));
    }
}

TEST(CResizeTest, WorksBeyond32767Twips)
{
    Layout l(400, 300);
    CResize r;
    r.GetPositions(&l.win, l.ctl);
    const int big = TwipsToPixels(40000); // wider than a 16-bit twips value can hold
    l.win.resize(big, 300);
    r.ResizeCtrl(&l.win, l.ctl);
    EXPECT_NEAR(l.ctl->width(), big - 30, 1);
    EXPECT_EQ(r.rightMargin(), PixelsToTwips(20));
}
