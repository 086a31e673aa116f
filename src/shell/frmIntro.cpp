#include "shell/frmIntro.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "common/VersionText.h"
#include "common/ui/Twips.h"
#include "platform/MessageBox.h"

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

    // The logo: the program's icon drawn large.
    auto* logo = new QLabel(frame);
    logo->setObjectName("imgLogo");
    logo->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    logo->setAlignment(Qt::AlignCenter);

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
    inner->addWidget(logo);
    inner->addWidget(lblProductName);
    inner->addWidget(lblVersion);
    setFixedSize(TwipsToPixels(5400), TwipsToPixels(3300));
}

QString frmIntro::VersionText(int major, int minor)
{
    return QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.') + QString::number(minor);
}

void frmIntro::Load()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - rect().center());
    }
    lblVersion->setText(VersionText(VersionMajor(), VersionMinor()));
    show();
}
