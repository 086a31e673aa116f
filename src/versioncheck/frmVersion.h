#pragma once
// The version checker's finding: a newer version of the program (with buttons
// to ignore that version, open the download page and read the service's
// message) or, in its bulletin layout, a new bulletin (with a button to read
// it). Modeless; its buttons act after the check that showed it has ended.
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class frmVersion : public QWidget {
    Q_OBJECT
public:
    frmVersion();
    ~frmVersion() override;

    // Set before showing: false the new-version layout, true the bulletin layout.
    void setBulletin(bool v) { m_Bulletin = v; }
    // The program's name: caption, introduction, and the application name of the Ignore setting.
    void setAppName(const QString& v) { m_AppName = v; }
    QString AppName() const { return m_AppName; }
    void setMyVersion(const QString& v) { m_MyVersion = v; }
    QString MyVersion() const { return m_MyVersion; }
    void setWebVersion(const QString& v) { m_WebVersion = v; }
    QString WebVersion() const { return m_WebVersion; }
    void setDownloadURL(const QString& v) { m_DownloadURL = v; }
    QString DownloadURL() const { return m_DownloadURL; }

    // Shows the window without waiting. A window that is not open is laid out
    // from the values above; an open one is only brought forward.
    void ShowWindow();

    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdViewWeb = nullptr;
    QPushButton* cmdMessages = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* lblIntro = nullptr;
    QLabel* label1 = nullptr;
    QLabel* lblYourVersion = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblNewVersion = nullptr;

Q_SIGNALS:
    // The message button was pressed.
    void ShowMessages();
    // The window was closed.
    void UnloadForm();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void cmdIgnore_Click();
    void cmdViewWeb_Click();
    // Hands a web address to the user's browser; only http and https addresses go.
    bool OpenURL(const QString& url);

    bool m_Bulletin = false;
    QString m_AppName, m_MyVersion, m_WebVersion, m_DownloadURL;
};
