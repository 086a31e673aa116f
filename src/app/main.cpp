// Quorvane: watches a portfolio of securities and pages its alarms.
#include <QApplication>

#include "common/AppPath.h"
#include "common/ui/WindowServices.h"
#include "platform/MessageBox.h"
#include "shell/frmMain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    QApplication::setOrganizationName(AppTitle());
    InstallWindowServices();
    if (!InitAppPath()) {
        MsgBox("The program folder " + g_sAppPath + " cannot be created.", vbCritical);
        return 1;
    }
    frmMain w;
    if (!w.Load()) return 1;
    w.show();
    return app.exec();
}
