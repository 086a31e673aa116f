#pragma once
// The options dialog's "Pager Data" tab: which index values go into a page,
// price or price and change, and the one-line-per-stock layout.
#include <array>
#include <optional>

#include "dialogs/OptionsTab.h"

class OptionsPagerDataTab : public OptionsTab {
    Q_OBJECT
public:
    static const QString kLineLengthText; // the message for a line length below 1

    explicit OptionsPagerDataTab(frmOptions& form);

    // The layout controls can be used only with formatted paging.
    void chkFormatPage_Click();
    // A line length typed below 1 is refused with a message and the box goes
    // back to the length it held before.
    void txtPageLineLength_LostFocus();

    QCheckBox* chkDow = nullptr;
    QCheckBox* chkNasdaq = nullptr;
    QCheckBox* chkSP500 = nullptr;
    QGroupBox* frameData = nullptr;
    std::array<QRadioButton*, 2> optPageFormat{};
    QCheckBox* chkFormatPage = nullptr;
    std::array<QRadioButton*, 2> optFormat{};
    QLabel* lblOffset = nullptr;
    QLineEdit* txtPageOffset = nullptr;
    QLabel* lblLineLength = nullptr;
    QLineEdit* txtPageLineLength = nullptr;

    std::optional<EntryGuard> lineLength;
};
