#pragma once
// The About window "About Quorvane": the program's name and version, the
// maker's contact details with its e-mail address and web site as links, the
// trademark notices of the outside services the web buttons name, and System
// Info, which starts the desktop's system-information program.
//
// Opening it: frmAbout::ShowAbout() loads it when needed and shows it
// modeless in front; Loaded() is the loaded window or nullptr. OK and the
// close box unload it.
#include <QWidget>

class QLabel;
class QPushButton;

class frmAbout : public QWidget {
    Q_OBJECT
public:
    static frmAbout* Loaded();
    static frmAbout* ShowAbout();

    frmAbout();
    ~frmAbout() override;

    // Centres the window and sets the version.
    void Load();

    // Starts the system-information program, or says it is unavailable.
    void StartSysInfo();

    void cmdOK_Click();
    void cmdSysInfo_Click();
    // The mail link: the user's mail program with the maker's address.
    void Label1_Click();
    // The web link: the maker's web site in the browser.
    void Label9_Click();

    QLabel* lblVersion = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QLabel* Label1 = nullptr;  // the maker's e-mail address
    QLabel* Label9 = nullptr;  // the maker's web address

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
