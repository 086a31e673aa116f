/*
 * Builds the Modem tab, which holds one button and an explanatory label; the button opens the
 * modem profiles dialog and waits for it to close.
 */
#include "dialogs/OptionsModemTab.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/DialogControls.h"
#include "dialogs/frmModem.h"

OptionsModemTab::OptionsModemTab(frmOptions& form)
    : OptionsTab(form, "Frame1(3)", QStringLiteral("Non-Internet Modem Properties"))
{
    cmdModem = dlg::Button(this, "cmdModem", QStringLiteral("Non-Internet Modem Properties"), 1500, 900, 3480, 480);
    Label45 = WrappedLabel(this, "Label45",
                           QStringLiteral("These modem settings are only required if you are using direct paging "
                                          "dial-up.  Internet modem settings are set in the dial-up networking "
                                          "properties in Windows."),
                           600, 1860, 5300, 1200);
    connect(cmdModem, &QPushButton::clicked, this, [this] { cmdModem_Click(); });
}

void OptionsModemTab::cmdModem_Click()
{
    // window() is the top-level widget holding this tab, so the options dialog is passed as owner
    // rather than the tab page.
    frmModem::ShowModal(window());
}
