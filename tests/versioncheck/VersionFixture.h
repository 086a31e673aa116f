#pragma once
// Shared set-up of the version checker tests: the local HTTP server plays the
// version service; a CWebVersion created by name for every test, with its
// events collected, a fixed date, and helpers to find and read its windows.
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ClassRegistry.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"
#include "versioncheck/ICWebVersion.h"

namespace versiontest {

inline const QString kProduct = QStringLiteral("OrvantaTest");
inline const QString kProductID = QStringLiteral("20000133581");
inline const QString kAppVersion = QStringLiteral("2.0.0033");
inline const QString kService = QStringLiteral("/cgi-bin/orvanta.cgi");

testenv::LocalHttpServer& Server();

// The query targets of the three questions, as the service receives them.
QString VersionTarget(const QString& appVersion = kAppVersion);
QString BulletinTarget(int n);
QString ServerFilesTarget();

// A page of the service: some text around the tagged values.
QString VersionAnswer(const QString& newVersion, int bulletin = 0,
                      const QString& downloadUrl = QStringLiteral("http://www.velmora.example/download.html"),
                      const QString& message = QStringLiteral("Version notes\r\nline two"));
QString BulletinAnswer(const QString& text);
QString ServerFilesAnswer(const QString& date1, const QString& date2, const QString& file1, const QString& file2);
QJsonObject Page(const QString& body, const QString& status = QStringLiteral("HTTP/1.1 200 OK"));

// The visible top-level window of that name (nullptr when none).
QWidget* VisibleWindow(const QString& objectName);
int VisibleWindows(const QString& objectName);
void CloseCheckerWindows();

template <class T>
T* Child(QWidget* w, const char* name)
{
    return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

QString Setting(const QString& key);
void SetSetting(const QString& key, const QString& value);

class VersionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void script(const QJsonObject& routes);
    // The targets the service saw since the last reset.
    QStringList targets();
    // A new checker configured like the program's, against the local service.
    com::ComPtr<ICWebVersion> makeChecker();
    // Today as the checker sees it (2027-03-10 unless a test sets another).
    void setToday(const QDate& d);

    com::ComPtr<ICWebVersion> checker;
    QStringList errors;
    QStringList activity;
    testenv::ScriptedBoxes boxes;
};

} // namespace versiontest
