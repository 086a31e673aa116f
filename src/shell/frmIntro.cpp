/*
 * Builds the frameless splash window: a boxed frame holding the program's logo, its title in large
 * bold type and a version line. Sizes are given in twips and converted with TwipsToPixels. Load
 * centres the window, writes the version from VersionMajor and VersionMinor, and shows it.
 */
#include "shell/frmIntro.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "common/VersionText.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlace.h"
#include "platform/MessageBox.h"
#include "shell/AppIcons.h"

frmIntro::frmIntro()
{
    setObjectName("frmIntro");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // The logo: the program's own picture, drawn an inch high.
    imgLogo = new QLabel(frame);
    imgLogo->setObjectName("imgLogo");
    const int side = TwipsToPixels(kLogoTwips);
    // Asking for the pixmap at the window's device pixel ratio keeps the logo sharp on
    // high-density screens.
    imgLogo->setPixmap(ShippedAppIcon(AppIcon::Program).pixmap(QSize(side, side), devicePixelRatio()));
    imgLogo->setAlignment(Qt::AlignCenter);

    lblProductName = new QLabel(AppTitle(), frame);
    lblProductName->setObjectName("lblProductName");
    QFont big = lblProductName->font();
    big.setPointSizeF(big.pointSizeF() * 2.4);
    big.setBold(true);
    lblProductName->setFont(big);
    lblProductName->setAlignment(Qt::AlignCenter);

    lblVersion = new QLabel(frame);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setAlignment(Qt::AlignCenter);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(24, 18, 24, 18);
    inner->addWidget(imgLogo);
    inner->addWidget(lblProductName);
    inner->addWidget(lblVersion);
    // At 1440 twips per inch this is 3.75 by about 2.29 inches; because the size is fixed, it does
    // not grow with the label texts.
    setFixedSize(TwipsToPixels(5400), TwipsToPixels(3300));
}

QString frmIntro::VersionText(int major, int minor)
{
    // The minor number is written as a plain number: 1 and 5 give "Version 1.5", while 1 and 10
    // give "Version 1.10".
    return QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.') + QString::number(minor);
}

void frmIntro::Load()
{
    // Because the size is fixed, centring before the version text is set gives the same place.
    CentreOnScreen(this);
    lblVersion->setText(VersionText(VersionMajor(), VersionMinor()));
    show();
}
