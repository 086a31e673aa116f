#include "versioncheck/frmVersion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "common/ui/Twips.h"
#include "common/ui/WindowKeys.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/UrlOpener.h"

frmVersion::frmVersion()
{
    setObjectName(QStringLiteral("frmVersion"));
    setWindowTitle(QStringLiteral("Web Version Check"));
    setWindowFlag(Qt::Window);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Picture1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblIntro = new QLabel(this);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    lblIntro->setTextFormat(Qt::PlainText);
    lblIntro->setWordWrap(true);

    label1 = new QLabel(QStringLiteral("Your version:"), this);
    label1->setObjectName(QStringLiteral("label1"));
    lblYourVersion = new QLabel(this);
    lblYourVersion->setObjectName(QStringLiteral("lblYourVersion"));
    lblYourVersion->setTextFormat(Qt::PlainText);
    Label2 = new QLabel(QStringLiteral("New version:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    lblNewVersion = new QLabel(this);
    lblNewVersion->setObjectName(QStringLiteral("lblNewVersion"));
    lblNewVersion->setTextFormat(Qt::PlainText);

    cmdIgnore = new QPushButton(QStringLiteral("Ignore"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    cmdIgnore->setToolTip(QStringLiteral("Ignore this version"));
    cmdViewWeb = new QPushButton(QStringLiteral("View Website"), this);
    cmdViewWeb->setObjectName(QStringLiteral("cmdViewWeb"));
    cmdMessages = new QPushButton(QStringLiteral("View Messages"), this);
    cmdMessages->setObjectName(QStringLiteral("cmdMessages"));

    auto* versions = new QGridLayout;
    versions->addWidget(label1, 0, 0);
    versions->addWidget(lblYourVersion, 0, 1);
    versions->addWidget(Label2, 1, 0);
    versions->addWidget(lblNewVersion, 1, 1);
    versions->setColumnStretch(1, 1);

    auto* text = new QVBoxLayout;
    text->addWidget(lblIntro);
    text->addLayout(versions);
    text->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(Picture1);
    top->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdIgnore);
    buttons->addWidget(cmdViewWeb);
    buttons->addWidget(cmdMessages);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);
    resize(TwipsToPixels(5400), TwipsToPixels(2400));

    connect(cmdIgnore, &QPushButton::clicked, this, [this] { cmdIgnore_Click(); });
    connect(cmdViewWeb, &QPushButton::clicked, this, [this] { cmdViewWeb_Click(); });
    connect(cmdMessages, &QPushButton::clicked, this, [this] { Q_EMIT ShowMessages(); });
    // Enter presses the button that has the focus.
    InstallWindowKeys(this, {});
}

frmVersion::~frmVersion() = default;

void frmVersion::Form_Load()
{
    const bool versionLayout = !m_Bulletin;
    label1->setVisible(versionLayout);
    lblYourVersion->setVisible(versionLayout);
    Label2->setVisible(versionLayout);
    lblNewVersion->setVisible(versionLayout);
    cmdIgnore->setEnabled(versionLayout);
    cmdViewWeb->setEnabled(versionLayout);
    if (m_Bulletin) {
        setWindowTitle(m_AppName + QStringLiteral(" Bulletin"));
        lblIntro->setText(QStringLiteral("Their is a new bulletin for ") + m_AppName);
        cmdMessages->setText(QStringLiteral("View Bulletin"));
    } else {
        setWindowTitle(m_AppName + QStringLiteral(" Version Check"));
        lblIntro->setText(m_AppName + QStringLiteral(" has determined that a newer version is available for download."));
        lblYourVersion->setText(m_MyVersion);
        lblNewVersion->setText(m_WebVersion);
        cmdMessages->setText(QStringLiteral("View Messages"));
    }
}

void frmVersion::ShowWindow()
{
    if (!isVisible()) {
        Form_Load();
        show();
        return;
    }
    raise();
    activateWindow();
}

void frmVersion::closeEvent(QCloseEvent* e)
{
    Q_EMIT UnloadForm();
    e->accept();
}

void frmVersion::cmdIgnore_Click()
{
    SaveSetting(m_AppName, QStringLiteral("Settings"), QStringLiteral("OrvantaIgnore"), m_WebVersion);
    close();
}

void frmVersion::cmdViewWeb_Click()
{
    OpenURL(m_DownloadURL);
}

bool frmVersion::OpenURL(const QString& url)
{
    // The address comes from the version service: only a web page may reach the desktop.
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    const bool web = u.isValid() && !u.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    if (web && ShellOpenURL(u.toString(QUrl::FullyEncoded))) return true;
    MsgBox(QStringLiteral("Error opening URL ") + url + QStringLiteral(". Your browser may not be set up to automatically open."),
           vbOKOnly);
    return false;
}
