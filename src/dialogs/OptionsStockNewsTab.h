#pragma once
// The options dialog's "Stock News" tab: headline retrieval, paging
// headlines, how many per update and how many days they are kept.
#include "dialogs/OptionsTab.h"

class OptionsStockNewsTab : public OptionsTab {
    Q_OBJECT
public:
    explicit OptionsStockNewsTab(frmOptions& form);

    // Headlines can be paged only when they are fetched.
    void chkGetNews_Click();
    // The two numbers apply only to paged headlines.
    void chkPageNews_Click();

    QCheckBox* chkGetNews = nullptr;
    QCheckBox* chkPageNews = nullptr;
    QLabel* Label46 = nullptr;
    QLineEdit* txtMaxNews = nullptr;
    QLabel* Label41 = nullptr;
    QLineEdit* txtNewsDays = nullptr;
    QLabel* Label47 = nullptr;
};
