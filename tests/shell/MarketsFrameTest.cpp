// The main window's "Markets" frame: the update code writes the index values
// and the caption into the window's labels once the window is there, and into
// its windowless frame again once the window is gone.
#include <QLabel>
#include <gtest/gtest.h>

#include "model/Global.h"
#include "shell/MarketsFrame.h"
#include "shell/frmMain.h"
#include "update/MarketIndices.h"
#include "update/MarketsDisplay.h"

TEST(MarketsFrame, MainWindowLabelsCarryTheIndices)
{
    HeadlessMarkets().Clear();
    {
        frmMain w;
        ASSERT_TRUE(w.fraMarkets);
        EXPECT_EQ(w.fraMarkets->title().toStdString(), "Markets");
        EXPECT_EQ(&Markets(), static_cast<MarketsDisplay*>(w.fraMarkets));
        const struct {
            MarketsDisplay::Label label;
            const char* name;
            const char* text;
        } cells[] = {{MarketsDisplay::Dow, "lblDow", "10512.33"},     {MarketsDisplay::DowChg, "lblDowChg", "+12.34"},
                     {MarketsDisplay::NASDAQ, "lblNASDAQ", "2301.77"}, {MarketsDisplay::NASDAQChg, "lblNASDAQChg", "-0.46"},
                     {MarketsDisplay::SP500, "lblSP500", "1190.05"},   {MarketsDisplay::SP500Chg, "lblSP500Chg", "<b>0</b>"}};
        for (const auto& c : cells) Markets().SetLabel(c.label, QString::fromLatin1(c.text));
        Markets().SetCaption("Markets at 09:35");
        for (const auto& c : cells) {
            auto* label = w.findChild<QLabel*>(QString::fromLatin1(c.name));
            ASSERT_TRUE(label) << c.name;
            EXPECT_EQ(label->text().toStdString(), c.text) << c.name;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << c.name;  // page text is never markup
        }
        EXPECT_EQ(w.fraMarkets->title().toStdString(), "Markets at 09:35");

        // The page prefix reads the window's labels back.
        g_bPageDow = true;
        g_bPageNasdaq = g_bPageSP500 = false;
        EXPECT_EQ(IndexPageString().toStdString(), "DOW 10512.33+12.3, ");
        g_bPageDow = false;
    }
    EXPECT_EQ(&Markets(), static_cast<MarketsDisplay*>(&HeadlessMarkets()));
    EXPECT_TRUE(HeadlessMarkets().LabelText(MarketsDisplay::Dow).isEmpty());
}
