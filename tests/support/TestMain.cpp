// Test entry: a headless widget application with the program's window services,
// a scripted answerer for every message box, and a check that the decimal-comma
// runs really run under one.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "common/ui/WindowServices.h"
#include "support/TestEnv.h"

#if defined(__SANITIZE_ADDRESS__)
// The leak check of the sanitizer build (QUORVANE_SANITIZE) leaves out what a
// system library keeps to the end of the process on purpose: fontconfig's caches,
// and the buffer libdbus keeps for the session-bus connection that Qt's X11
// platform opens (the tests under a window manager).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "");
    if (qEnvironmentVariableIsSet("QUORVANE_EXPECT_DECIMAL_COMMA")) {
        const std::lconv* lc = std::localeconv();
        if (!lc || std::string(lc->decimal_point) != ",") {
            std::fprintf(stderr, "The decimal-comma locale is not available (LC_ALL=%s, LOCPATH=%s)\n",
                         qgetenv("LC_ALL").constData(), qgetenv("LOCPATH").constData());
            return 1;
        }
    }
    InstallWindowServices();
    testenv::InstallGlobalEnvironment();
    return RUN_ALL_TESTS();
}
