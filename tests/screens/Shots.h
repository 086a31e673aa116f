#pragma once
// The windows the screenshot program renders. Each window adds its own shot in
// a file of this folder:
//
//   static ShotRegistrar shot("frmQuotes1", [] { ...fill fixture data...; return new frmQuotes1; });
//
// The function fills the program's collections with fixture data and returns
// the top-level window to picture (the program shows it, lets it settle and
// takes the picture; popups it opened, such as a menu, are in the picture too).
// It may return nullptr after showing something itself.
#include <QString>
#include <functional>

class QWidget;

struct Shot {
    QString name;  // file name of the picture, without ".png"
    std::function<QWidget*()> make;
};

struct ShotRegistrar {
    ShotRegistrar(const QString& name, std::function<QWidget*()> make);
};
