/*
 * Builds the "General" tab: the startup document box with its browse button and four preference
 * boxes. Only the browse button has a handler here, and it writes the chosen file into txtStartup.
 */
#include "dialogs/OptionsGeneralTab.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/AppPath.h"
#include "dialogs/DialogControls.h"
#include "platform/MessageBox.h"

OptionsGeneralTab::OptionsGeneralTab(frmOptions& form) : OptionsTab(form, "Frame1(0)", QStringLiteral("General"))
{
    Label24 = dlg::Label(this, "Label24", QStringLiteral("Startup Quorvane File"), 240, 360, 4000);
    txtStartup = dlg::Edit(this, "txtStartup", 240, 660, 5300);
    cmdChange = dlg::Button(this, "cmdChange", QStringLiteral("..."), 5640, 645, 480, 345);
    chkStatus = dlg::Check(this, "chkStatus", QStringLiteral("Show Communication Status"), 240, 1320, 5500);
    chkSystemTray = dlg::Check(this, "chkSystemTray", QStringLiteral("Dock in system tray"), 240, 1740, 5500);
    chkWWWButtons =
        dlg::Check(this, "chkWWWButtons", QStringLiteral("Show Internet Hyperlink Buttons"), 240, 2160, 5500);
    chkCheckUpdates = dlg::Check(this, "chkCheckUpdates", QStringLiteral("Check for program updates (every 5 days)"),
                                 240, 2580, 5500);
    connect(cmdChange, &QPushButton::clicked, this, [this] { cmdChange_Click(); });
}

void OptionsGeneralTab::cmdChange_Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.title = QStringLiteral("Open File");
    request.filter = QStringLiteral("Quorvane Files (*.pgr);;All Files (*)");
    request.defaultSuffix = QStringLiteral("PGR");
    // The dialog starts in the folder held in g_sAppPath.
    request.folder = g_sAppPath;
    const QString chosen = FileDialog(request);
    // An empty result, as when the dialog is cancelled, leaves the box as it was.
    if (!chosen.isEmpty()) txtStartup->setText(chosen);
}
