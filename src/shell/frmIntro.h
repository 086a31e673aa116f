#pragma once
// The splash window shown while the program starts: the program's name and
// its version (major.minor).
#include <QWidget>

class QLabel;

class frmIntro : public QWidget {
    Q_OBJECT
public:
    frmIntro();

    // The side of the logo picture.
    static constexpr int kLogoTwips = 1440;

    QLabel* imgLogo = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;

    // Centres the window on the screen, sets the version and shows it.
    void Load();

    // "Version 2.0": the major number, a point and the minor number.
    static QString VersionText(int major, int minor);
};
