// Renders every registered window with fixture data into a PNG file.
//   quorvane_screens <folder> [name ...]
// Under a real display (the screenshot script runs Xvfb) the pictures show the
// windows as a user sees them; offscreen the program only checks that every
// window builds and shows (the test suite runs it that way).
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/ui/WindowServices.h"
#include "platform/Wait.h"
#include "screens/Shots.h"
#include "support/TestEnv.h"

namespace {
std::vector<Shot>& Shots()
{
    static std::vector<Shot> shots;
    return shots;
}

void Settle(int ms)
{
    const qint64 end = MonotonicMs() + ms;
    while (MonotonicMs() < end) DoEventsWait(20);
}

// The part of the screen that the program's visible windows cover.
QRect CoveredArea()
{
    QRect area;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) area = area.united(w->frameGeometry());
    return area;
}

bool TakeShot(const Shot& shot, const QString& folder)
{
    QPointer<QWidget> window = shot.make();
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    Settle(400);
    QScreen* screen = QGuiApplication::primaryScreen();
    QPixmap picture;
    if (QGuiApplication::platformName() != "offscreen" && screen) {
        picture = screen->grabWindow(0).copy(CoveredArea().intersected(screen->geometry()));
    } else if (window) {
        picture = window->grab();
    }
    const bool ok = !picture.isNull() && picture.save(folder + "/" + shot.name + ".png");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(folder + "/" + shot.name + ".png"));
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    delete window.data();
    Settle(100);
    return ok;
}
} // namespace

ShotRegistrar::ShotRegistrar(const QString& name, std::function<QWidget*()> make)
{
    Shots().push_back({name, std::move(make)});
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: quorvane_screens <folder> [name ...]\n");
        return 2;
    }
    InstallWindowServices();
    testenv::InstallGlobalEnvironment();
    testenv::ScriptedBoxes boxes;  // no shot may stop on a message box
    const QString folder = args.first();
    QDir().mkpath(folder);
    const QStringList wanted = args.mid(1);
    std::sort(Shots().begin(), Shots().end(), [](const Shot& a, const Shot& b) { return a.name < b.name; });
    int failed = 0;
    for (const Shot& shot : Shots())
        if (wanted.isEmpty() || wanted.contains(shot.name))
            if (!TakeShot(shot, folder)) ++failed;
    return failed == 0 ? 0 : 1;
}
