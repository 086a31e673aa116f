/*
 * Helpers build the request targets and canned HTML answers that tests script into the shared
 * local HTTP server, and read or write the checker's values in the product's Settings section.
 * VersionTest's SetUp resets the server and settings and fixes the clock before creating the
 * checker by its COM class name, routing its error and activity callbacks into the lists the tests
 * inspect. TearDown drops the checker, closes its windows and restores the default clock and URL
 * handler so no hook reaches the next test.
 */
#include "VersionFixture.h"

#include <QCoreApplication>
#include <QDateTime>

#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/UrlOpener.h"
#include "platform/Wait.h"

namespace versiontest {

testenv::LocalHttpServer& Server()
{
    return testenv::SharedHttpServer();
}

QString VersionTarget(const QString& appVersion)
{
    return kService + "?productid=" + kProductID + "&version=" + appVersion;
}

QString BulletinTarget(int n)
{
    return kService + "?productid=" + kProductID + "&bulletin=" + QString::number(n);
}

QString ServerFilesTarget()
{
    return kService + "?productid=" + kProductID;
}

// Each value sits between <!TAG> and <!/TAG> markers, the form the checker searches for; the
// bulletin number is written in decimal.
QString VersionAnswer(const QString& newVersion, int bulletin, const QString& downloadUrl, const QString& message)
{
    return "<html><body>\r\nVelmora Software version service\r\n<!NEWVERSION>" + newVersion + "<!/NEWVERSION>\r\n<p>" +
           "<!DOWNLOADURL>" + downloadUrl + "<!/DOWNLOADURL>\r\n<!MESSAGE>" + message + "<!/MESSAGE>\r\n" +
           "<!BULLETIN#>" + QString::number(bulletin) + "<!/BULLETIN#>\r\n</body></html>\r\n";
}

QString BulletinAnswer(const QString& text)
{
    return "<html><body><!MESSAGE>" + text + "<!/MESSAGE></body></html>";
}

QString ServerFilesAnswer(const QString& date1, const QString& date2, const QString& file1, const QString& file2)
{
    return "<html><body>\r\n<!SERVERDATE1>" + date1 + "<!/SERVERDATE1>\r\n<!SERVERDATE2>" + date2 +
           "<!/SERVERDATE2>\r\n<!SERVERFILE1>" + file1 + "<!/SERVERFILE1>\r\n<!SERVERFILE2>" + file2 +
           "<!/SERVERFILE2>\r\n</body></html>";
}

QJsonObject Page(const QString& body, const QString& status)
{
    // One route: a status line, a single Content-Type header and the body, as scripted per target.
    return QJsonObject{{"status", status}, {"headers", QJsonArray{"Content-Type: text/html"}}, {"body", body}};
}

QWidget* VisibleWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible()) return w;
    return nullptr;
}

int VisibleWindows(const QString& objectName)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible()) ++n;
    return n;
}

void CloseCheckerWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmVersion" || w->objectName() == "frmMessages") w->close();
    // Processing events lets the close requests take effect before the next case looks for visible
    // windows.
    QCoreApplication::processEvents();
}

QString Setting(const QString& key)
{
    // "<missing>" as the default tells a key never written apart from one written empty.
    return GetSetting(kProduct, "Settings", key, "<missing>");
}

void SetSetting(const QString& key, const QString& value)
{
    SaveSetting(kProduct, "Settings", key, value);
}

void VersionTest::SetUp()
{
    ASSERT_TRUE(Server().ok()) << "the local HTTP server did not start";
    ASSERT_TRUE(Server().reset());
    DeleteSetting(kProduct, "Settings");
    // A fixed day makes stored dates and next-ask dates predictable, such as 03/16/2027 after a
    // 5-day back-off.
    setToday(QDate(2027, 3, 10));
    checker = makeChecker();
    ASSERT_TRUE(checker);
}

void VersionTest::TearDown()
{
    checker.reset();
    CloseCheckerWindows();
    SetClock({});
    SetUrlOpenHandler({});
}

void VersionTest::script(const QJsonObject& routes)
{
    ASSERT_TRUE(Server().script(routes));
}

QStringList VersionTest::targets()
{
    return Server().targets();
}

com::ComPtr<ICWebVersion> VersionTest::makeChecker()
{
    QString why;
    auto c = com::CreateObject<ICWebVersion>(QStringLiteral("Orvanta.CWebVersion"), &why);
    EXPECT_TRUE(c) << qPrintable(why);
    if (!c) return c;
    c->OnOrvantaError(nullptr, [this](const QString& m) { errors << m; });
    c->OnOrvantaActivity(nullptr, [this](const QString& m) { activity << m; });
    // The CGI URL has no scheme: address and port followed by the service path.
    c->setCGIURL(QStringLiteral("127.0.0.1:%1%2").arg(Server().port()).arg(kService));
    c->setProductID(kProductID);
    c->setProductName(kProduct);
    c->setAppVersion(kAppVersion);
    // The gate starts on with 5 days, so tests needing every call to ask turn it off themselves.
    c->setDailyCheck(true);
    c->setShowTerminal(false);
    c->setNumDays(5);
    return c;
}

void VersionTest::setToday(const QDate& d)
{
    // The time of day is fixed too, so only the date drives the gates.
    SetClock([d] { return QDateTime(d, QTime(9, 45)); });
}

} // namespace versiontest
