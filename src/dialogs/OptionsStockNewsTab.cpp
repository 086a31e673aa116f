/*
 * Builds the stock news page and ties its dependent controls together: fetching news gates paging
 * it, and paging gates the two number boxes. Both handlers run on toggled, so they react to
 * changes made by code as well as by the user. Unticking chkGetNews unticks chkPageNews, which in
 * turn disables the number boxes through the second handler.
 */
#include "dialogs/OptionsStockNewsTab.h"

#include <QLabel>
#include <QLineEdit>

#include "dialogs/DialogControls.h"

OptionsStockNewsTab::OptionsStockNewsTab(frmOptions& form) : OptionsTab(form, "Frame1(8)", QStringLiteral("Stock News"))
{
    chkGetNews = WrappedCheck(this, "chkGetNews",
                              QStringLiteral("Retrieve news on each stock.  An asterisk (*) will be present with the "
                                             "stock ticker data if news on the stock is available for that day."),
                              120, 240, 6270, 720);
    chkPageNews = dlg::Check(this, "chkPageNews", QStringLiteral("Send Stock News Header to Pager"), 120, 1110, 6000);
    Label46 =
        dlg::Label(this, "Label46", QStringLiteral("Maximum number of paged news items per update"), 480, 1560, 4680);
    txtMaxNews = dlg::Edit(this, "txtMaxNews", 5220, 1530, 720);
    Label41 = dlg::Label(this, "Label41", QStringLiteral("Number of days of news to keep"), 480, 1950, 4680);
    txtNewsDays = dlg::Edit(this, "txtNewsDays", 5220, 1920, 720);
    Label47 = WrappedLabel(this, "Label47",
                           QStringLiteral("Note:  The news retrieval option will add more time to each stock update "
                                          "session (internet online time).  This may not be advised if you do not "
                                          "have unlimited internet access (flat rate billing)."),
                           120, 2580, 6270, 1200);

    // The handlers are connected only, not run, so the controls keep their starting states until a
    // box toggles.
    connect(chkGetNews, &QCheckBox::toggled, this, [this] { chkGetNews_Click(); });
    connect(chkPageNews, &QCheckBox::toggled, this, [this] { chkPageNews_Click(); });
}

void OptionsStockNewsTab::chkGetNews_Click()
{
    if (chkGetNews->isChecked()) {
        chkPageNews->setEnabled(true);
    } else {
        // Unticking before disabling fires chkPageNews's toggled signal, which disables the two
        // number boxes too. If it was already unticked, no signal fires and their state stays.
        chkPageNews->setChecked(false);
        chkPageNews->setEnabled(false);
    }
}

void OptionsStockNewsTab::chkPageNews_Click()
{
    const bool on = chkPageNews->isChecked();
    // Both boxes follow the paging box alone, whatever chkGetNews shows.
    txtMaxNews->setEnabled(on);
    txtNewsDays->setEnabled(on);
}
