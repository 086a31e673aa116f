/*
 * Builds the Pager Data tab and links it to the dialog. The two radio groups write their chosen id
 * straight into the form's m_iPageFormat and m_iFormatStyle as the user picks, while the
 * checkboxes and boxes keep their state in the controls. The formatted-paging checkbox enables the
 * layout controls. An EntryGuard on the line-length box checks the typed length each time the box
 * loses focus.
 */
#include "dialogs/OptionsPagerDataTab.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "dialogs/DialogControls.h"
#include "dialogs/OptionsNumbers.h"
#include "dialogs/frmOptions.h"

const QString OptionsPagerDataTab::kLineLengthText = QStringLiteral("The line length must be 1 or more.");

OptionsPagerDataTab::OptionsPagerDataTab(frmOptions& form) : OptionsTab(form, "Frame1(6)", QStringLiteral("Pager Data"))
{
    chkDow = dlg::Check(this, "chkDow", QStringLiteral("Page DOW"), 120, 240, 1900);
    chkDow->setToolTip(QStringLiteral("Send DOW quotes to your pager"));
    chkNasdaq = dlg::Check(this, "chkNasdaq", QStringLiteral("Page NASDAQ"), 2160, 240, 1900);
    chkNasdaq->setToolTip(QStringLiteral("Send NASDAQ quotes to your pager"));
    // The doubled ampersand shows one & in the caption, since a single & marks a shortcut key; the
    // tooltip has no shortcuts and uses one.
    chkSP500 = dlg::Check(this, "chkSP500", QStringLiteral("Page S&&P 500"), 4200, 240, 2100);
    chkSP500->setToolTip(QStringLiteral("Send S&P 500 quotes to your pager"));

    frameData = dlg::Frame(this, "frameData", QStringLiteral("Stock Paging Data"), 120, 660, 6270, 1080);
    optPageFormat[0] =
        dlg::Option(frameData, "optPageFormat(0)", QStringLiteral("Stock Price (IBM 102.5)"), 240, 330, 5900);
    optPageFormat[1] = dlg::Option(frameData, "optPageFormat(1)",
                                   QStringLiteral("Stock Price and Stock Change (IBM 102.5+5.25)"), 240, 690, 5900);
    // The group makes the two options exclusive and gives each the id later stored in the form;
    // ids 0 and 1 match the array positions.
    auto* formats = new QButtonGroup(this);
    formats->addButton(optPageFormat[0], 0);
    formats->addButton(optPageFormat[1], 1);
    // Checked before the idToggled connection below, so m_iPageFormat is not written during
    // construction and keeps what the form held.
    optPageFormat[0]->setChecked(true);

    chkFormatPage =
        dlg::Check(this, "chkFormatPage", QStringLiteral("Use Formatted Paging (one line per stock)"), 120, 1950, 6000);
    optFormat[0] = dlg::Option(this, "optFormat(0)", QStringLiteral("Use Line Feed <LF>"), 480, 2370, 2700);
    optFormat[1] = dlg::Option(this, "optFormat(1)", QStringLiteral("Pad with spaces"), 480, 2730, 2700);
    auto* styles = new QButtonGroup(this);
    styles->addButton(optFormat[0], 0);
    styles->addButton(optFormat[1], 1);
    optFormat[0]->setChecked(true);
    lblOffset = dlg::Label(this, "lblOffset", QStringLiteral("Offset"), 3480, 2370, 1200);
    txtPageOffset = dlg::Edit(this, "txtPageOffset", 4740, 2340, 700);
    txtPageOffset->setToolTip(QStringLiteral("Number of unusable characters on the first line of your pager display."));
    lblLineLength = dlg::Label(this, "lblLineLength", QStringLiteral("Line Length"), 3480, 2760, 1200);
    txtPageLineLength = dlg::Edit(this, "txtPageLineLength", 4740, 2730, 700);
    // Built in place once the box exists; StrictNumber is the reading it uses, so the whole text,
    // blanks aside, must be a number.
    lineLength.emplace(txtPageLineLength, kLineLengthText, EntryGuard::LengthAtLeastOne(options::StrictNumber));
    txtPageLineLength->setToolTip(QStringLiteral("Max number of characters per line on your pager display."));

    // idToggled comes once with on false for the button losing its check and once with on true for
    // the new one; testing on keeps only the new choice, so picking price and change sets
    // m_iPageFormat to 1.
    connect(formats, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) this->form().m_iPageFormat = static_cast<qint16>(id);
    });
    connect(styles, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) this->form().m_iFormatStyle = static_cast<qint16>(id);
    });
    connect(chkFormatPage, &QCheckBox::toggled, this, [this] { chkFormatPage_Click(); });
    dlg::OnFocusOut(txtPageLineLength, [this] { txtPageLineLength_LostFocus(); });
}

void OptionsPagerDataTab::chkFormatPage_Click()
{
    // Only the enabled state changes; the offset, the line length and the chosen style keep their
    // values while formatted paging is off.
    const bool on = chkFormatPage->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblOffset), static_cast<QWidget*>(lblLineLength),
                       static_cast<QWidget*>(optFormat[0]), static_cast<QWidget*>(optFormat[1]),
                       static_cast<QWidget*>(txtPageOffset), static_cast<QWidget*>(txtPageLineLength)})
        w->setEnabled(on);
}

void OptionsPagerDataTab::txtPageLineLength_LostFocus()
{
    // lineLength is engaged in the constructor before this focus hook exists, so it holds a guard
    // whenever this runs, including focus losses with unchanged text.
    lineLength->Check();
}
