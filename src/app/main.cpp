// Quorvane: watches a portfolio of securities and pages its alarms.
#include <QApplication>

#include "common/AppPath.h"
#include "common/ui/WindowServices.h"
#include "platform/MessageBox.h"
#include "shell/Help.h"
#include "shell/frmMain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    QApplication::setOrganizationName(AppTitle());
    InstallWindowServices();
    InstallHelpKey();
    // The program ends when its main window unloads, not when the last window
    // closes (the splash closes before the main window shows).
    QApplication::setQuitOnLastWindowClosed(false);
    if (!InitAppPath()) {
        MsgBox("The program folder " + g_sAppPath + " cannot be created.", vbCritical);
        return 1;
    }
    frmMain w;
    QObject::connect(&w, &frmMain::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Qt has taken its own options out of the arguments; what is left names a document.
    if (!w.Load(QApplication::arguments().mid(1))) return 1;
    return app.exec();
}
