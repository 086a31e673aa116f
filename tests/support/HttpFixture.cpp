#include "support/HttpFixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>

namespace httptest {

testenv::LocalHttpServer& Server()
{
    return testenv::SharedHttpServer();
}

QJsonObject Route(const QString& status, const QStringList& headers, const QString& body, const QJsonObject& extra)
{
    QJsonObject r = extra;
    r.insert(QStringLiteral("status"), status);
    r.insert(QStringLiteral("headers"), QJsonArray::fromStringList(headers));
    r.insert(QStringLiteral("body"), body);
    return r;
}

quint16 ClosedPort()
{
    return testenv::ClosedPort();
}

static QWidget* trafficWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QLatin1String("HTTP Data")) return w;
    return nullptr;
}

bool TrafficWindowLoaded()
{
    return trafficWindow() != nullptr;
}

QString TrafficText()
{
    // What a user sees on opening the window: a hidden window's view takes
    // its text when shown, a shown one's catches up after a short pause, and
    // the echo of the last page comes a moment after its request. Read once
    // the text has stood still for a while (a busy machine stretches the
    // moments).
    QWidget* w = trafficWindow();
    if (!w) return QString();
    if (!w->isVisible()) w->show();
    auto shown = [] {
        QWidget* window = trafficWindow();
        auto* term = window ? window->findChild<QPlainTextEdit*>(QStringLiteral("Term")) : nullptr;
        return term ? term->toPlainText() : QString();
    };
    QString text = shown();
    QElapsedTimer total, still;
    total.start();
    still.start();
    while (still.elapsed() < 150 && total.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QString now = shown();
        if (now != text) {
            text = now;
            still.restart();
        }
    }
    return text;
}

void HttpTest::SetUp()
{
    ASSERT_TRUE(Server().ok()) << "the local HTTP server did not start";
    ASSERT_TRUE(Server().reset());
    QString why;
    http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"), &why);
    ASSERT_TRUE(http) << qPrintable(why);
    http->OnHTTPError(nullptr, [this](const QString& m) { errors << m; });
}

void HttpTest::TearDown()
{
    http.reset();
}

void HttpTest::script(const QJsonObject& routes)
{
    ASSERT_TRUE(Server().script(routes));
}

QString HttpTest::get(const QString& path)
{
    QString u = url(path);
    return http->GetURLData(u);
}

QString HttpTest::getUrl(QString& fullUrl)
{
    return http->GetURLData(fullUrl);
}

} // namespace httptest
