/*
 * Builds the About window: the program icon, title, build word size, version, release line and
 * maker, two link-styled labels for the maker's mail address and web site, a trademark notice
 * naming the web buttons, and OK and System Info buttons. One window at a time is tracked through
 * LoadedWindow, ShowLoadedWindow and ForgetLoadedWindow. Load fills in the version and places the
 * window once it is built. The link labels are plain text and become clickable through this
 * window's event filter, which routes a left-button release to Label1_Click or Label9_Click.
 */
#include "shell/frmAbout.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "common/OpenURL.h"
#include "common/VersionText.h"
#include "common/ui/WindowPlace.h"
#include "common/ui/WindowKeys.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"
#include "platform/UrlOpener.h"
#include "shell/AppIcons.h"
#include "shell/WebPages.h"
#include "update/MakerServices.h"

namespace {

const QString kMaker = QStringLiteral("Velmora Software");
const QString kReleaseDate = QStringLiteral("Released December 2026");

QLabel* plainLabel(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A label that reads like a link and is clicked like one.
QLabel* linkLabel(const QString& text, QWidget* parent, const char* name)
{
    // The underline, the palette's link colour in the text role and the hand cursor only make the
    // label look like a link; the click itself is handled in eventFilter.
    QLabel* l = plainLabel(text, parent, name);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Link));
    l->setPalette(p);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// The names on the web buttons, for the trademark notice.
QString ServiceNames()
{
    QStringList names;
    // Trimmed, so a caption with a trailing space is joined without it.
    for (const WebButton& b : WebButtons()) names << b.caption.trimmed();
    const QString last = names.takeLast();
    // With captions A, B and C the result is "A, B and C"; WebButtons returns one row per table
    // entry, six, so takeLast always has a name to take.
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

frmAbout* frmAbout::Loaded()
{
    return LoadedWindow<frmAbout>().data();
}

frmAbout* frmAbout::ShowAbout()
{
    return ShowLoadedWindow<frmAbout>();
}

frmAbout::frmAbout()
{
    setObjectName(QStringLiteral("frmAbout"));
    // With WA_DeleteOnClose, closing destroys the window, and the destructor then drops it from
    // the loaded-window record so Loaded returns nullptr.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About ") + AppTitle());
    setWindowIcon(ShippedAppIcon(AppIcon::Program));

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("picIcon"));
    logo->setPixmap(ShippedAppIcon(AppIcon::Program).pixmap(48, 48));
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QLabel* name = plainLabel(AppTitle(), this, "lblTitle");
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    // The build's own word size (the program is built for the machine it runs on).
    QLabel* bits = plainLabel(QStringLiteral("(%1-Bit)").arg(QSysInfo::WordSize), this, "lblBits");
    // Left empty here; Load fills it in.
    lblVersion = plainLabel(QString(), this, "lblVersion");
    QLabel* released = plainLabel(kReleaseDate, this, "lblReleased");
    QLabel* maker = plainLabel(kMaker, this, "lblMaker");

    Label1 = linkLabel(MakerMailAddress(), this, "Label1");
    Label9 = linkLabel(MakerWebSite(), this, "Label9");
    // The window watches both link labels so it can act on their mouse releases.
    Label1->installEventFilter(this);
    Label9->installEventFilter(this);
    auto* contacts = new QGridLayout;
    contacts->addWidget(plainLabel(QStringLiteral("EMail:"), this), 0, 0);
    contacts->addWidget(Label1, 0, 1);
    contacts->addWidget(plainLabel(QStringLiteral("Website URL:"), this), 1, 0);
    contacts->addWidget(Label9, 1, 1);
    contacts->setColumnStretch(1, 1);

    QLabel* notice = plainLabel(ServiceNames() + QStringLiteral(" are trademarks of their respective owners."),
                                this, "lblTrademarks");
    notice->setWordWrap(true);
    QFont small = notice->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    notice->setFont(small);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("System Info"), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    InstallWindowKeys(this, {cmdOK, cmdOK});

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(bits);
    text->addWidget(lblVersion);
    text->addWidget(released);
    text->addSpacing(8);
    text->addWidget(maker);
    text->addLayout(contacts);
    text->addSpacing(8);
    text->addWidget(notice);
    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addStretch(1);
    all->addLayout(buttons);
    // The width is fixed, so Load's adjustSize changes only the height, which must fit the wrapped
    // trademark notice.
    setFixedWidth(420);
}

frmAbout::~frmAbout()
{
    ForgetLoadedWindow(this);
}

void frmAbout::Load()
{
    lblVersion->setText(QStringLiteral("Version ") + GetVersionString());
    // The size is settled before centring so the window is centred at its final size.
    adjustSize();
    CentreOnScreen(this);
}

void frmAbout::cmdOK_Click()
{
    close();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    // When StartSystemInfoProgram reports failure, the user gets a message box instead.
    if (!StartSystemInfoProgram()) MsgBox(QStringLiteral("System Information Is Unavailable At This Time"));
}

void frmAbout::Label1_Click()
{
    // "mailto:" followed by the maker's address asks the desktop for its mail program.
    if (!ShellOpenURL(QStringLiteral("mailto:") + MakerMailAddress()))
        MsgBox(QStringLiteral("Error executing command!  You browser may not be set up to automatically open."));
}

void frmAbout::Label9_Click()
{
    // Goes through OpenURL rather than ShellOpenURL and shows no message of its own here.
    OpenURL(MakerWebSite());
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label1) Label1_Click();
        if (watched == Label9) Label9_Click();
        // Only Label1 and Label9 are watched; a left-button release on either is consumed after
        // its handler runs.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
