// The options dialog, one picture per tab, showing a document with every
// setting filled in.
#include "dialogs/OptionsFixtures.h"
#include "dialogs/TabStrip.h"
#include "dialogs/frmOptions.h"
#include "screens/Shots.h"
#include "support/FakeDialUp.h"
#include "update/StartupState.h"

namespace {

// Builds one options dialog per shot from the same starting globals and switches the tab strip to
// the index given; each shot name carries that index plus one.
QWidget* OptionsOnTab(int tab)
{
    // Restored before filling, so each tab's shot starts from the same globals however many shots
    // ran before it.
    RestoreStartupState();
    optionsfixtures::FillSettings();
    g_sDocumentPath = "/home/alice/stocks.pgr";
    // The fake dial-up list is created on the first call only and never deleted, so later shots
    // reuse its two entries instead of adding them again.
    static testenv::FakeDialUp* dialup = nullptr;
    if (!dialup) {
        dialup = new testenv::FakeDialUp;
        dialup->AddEntry("Lakeside ISP", "dialer", "dial-secret");
        dialup->AddEntry("Mobile Broadband");
    }
    // The tab is switched after ShowOptions, so the dialog is built on its default tab first.
    frmOptions* form = frmOptions::ShowOptions();
    form->tbsServer->setCurrentIndex(tab);
    return form;
}

// The number in each name is the index passed plus one; the names sort as text, so the tenth tab's
// file sorts before the second.
ShotRegistrar shot1("frmOptions-1-General", [] { return OptionsOnTab(0); });
ShotRegistrar shot2("frmOptions-2-QuoteServer", [] { return OptionsOnTab(1); });
ShotRegistrar shot3("frmOptions-3-InternetConnection", [] { return OptionsOnTab(2); });
ShotRegistrar shot4("frmOptions-4-Modem", [] { return OptionsOnTab(3); });
ShotRegistrar shot5("frmOptions-5-DirectPaging", [] { return OptionsOnTab(4); });
ShotRegistrar shot6("frmOptions-6-SmtpPaging", [] { return OptionsOnTab(5); });
ShotRegistrar shot7("frmOptions-7-PagerData", [] { return OptionsOnTab(6); });
ShotRegistrar shot8("frmOptions-8-Mail", [] { return OptionsOnTab(7); });
ShotRegistrar shot9("frmOptions-9-StockNews", [] { return OptionsOnTab(8); });
ShotRegistrar shot10("frmOptions-10-Alarms", [] { return OptionsOnTab(9); });

} // namespace
