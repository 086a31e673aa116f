// The window helpers: check boxes with the program's check values, the
// layout keeper, and window placement on the screen.
#include <QCheckBox>
#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "common/ui/CResize.h"
#include "common/ui/CheckBoxes.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlace.h"
#include "platform/Wait.h"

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

// Where a window's frame goes on the screen: within the available area (here
// one below a 30-pixel top panel of a 1280 x 1024 screen), keeping its size
// where it fits; moved in first, made smaller only where it is larger.
TEST(WindowPlaceTest, FramesAreFittedIntoTheAvailableArea)
{
    const QRect area(0, 30, 1280, 994);
    const struct {
        const char* what;
        QRect frame, placed;
    } cases[] = {
        {"inside: kept", {100, 200, 600, 400}, {100, 200, 600, 400}},
        {"as wide as the screen, left edge at the design centre", {343, 200, 1280, 316}, {0, 200, 1280, 316}},
        {"off the right and bottom edges", {1000, 900, 600, 400}, {680, 624, 600, 400}},
        {"above the panel and off the left edge", {-300, 0, 600, 400}, {0, 30, 600, 400}},
        {"wider and higher than the area", {50, 50, 1600, 1200}, {0, 30, 1280, 994}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitFrameInArea(c.frame, area), c.placed);
    }
}

// A real window on the (offscreen) screen: a place partly off the screen is
// moved onto it, a size larger than the screen is cut down to it, but never
// below the window's minimum size.
TEST(WindowPlaceTest, WindowsArePlacedWithinTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget w;
    w.resize(400, 300);
    PlaceWithinScreen(&w, area.bottomRight() - QPoint(100, 50));
    EXPECT_EQ(w.geometry(), QRect(area.right() + 1 - 400, area.bottom() + 1 - 300, 400, 300));

    w.resize(area.width() + 200, area.height() + 100);
    PlaceWithinScreen(&w, area.topLeft() + QPoint(40, 40));
    EXPECT_EQ(w.geometry(), area);

    w.setMinimumSize(area.width() + 50, 100);
    w.resize(area.width() + 200, 200);
    PlaceWithinScreen(&w, area.topLeft() + QPoint(40, 40));
    EXPECT_EQ(w.geometry(), QRect(area.x(), area.y() + 40, area.width() + 50, 200));

    // The window system's frame, known only once the window shows, stays on
    // the screen too: the window is fitted again once its frame has settled.
    QWidget framed;
    framed.resize(area.width(), 200);
    PlaceWithinScreen(&framed, area.topLeft());
    framed.show();
    WaitUntil(MonotonicMs() + 3000, [&] { return area.contains(FrameOnScreen(&framed)); });
    EXPECT_TRUE(area.contains(FrameOnScreen(&framed))) << FrameOnScreen(&framed).width() << " wide";

    // Centred: in the middle of the area, and within it.
    QWidget big;
    big.resize(area.width() * 2, 200);
    CentreOnScreen(&big);
    EXPECT_EQ(big.geometry(), QRect(area.x(), area.y() + (area.height() - 200) / 2, area.width(), 200));
}
