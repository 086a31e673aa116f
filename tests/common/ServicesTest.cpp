// The version text and URL opening.
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/OpenURL.h"
#include "common/VersionText.h"
#include "platform/UrlOpener.h"
#include "support/TestEnv.h"

// The revision is padded with zeros to four digits, and a longer revision stays whole (12345). The
// running program's string must be the same on every call and match major.minor.four digits.
TEST(VersionStringTest, FourDigitRevisionNoBlanksSameEveryCall)
{
    EXPECT_EQ(BuildVersionString(2, 0, 33), QString("2.0.0033"));
    EXPECT_EQ(BuildVersionString(1, 12, 7), QString("1.12.0007"));
    EXPECT_EQ(BuildVersionString(3, 0, 12345), QString("3.0.12345"));
    const QString v = GetVersionString();
    EXPECT_EQ(v, GetVersionString());
    EXPECT_FALSE(v.contains(' '));
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d{4}$").match(v).hasMatch()) << v.toStdString();
}

TEST(OpenURLTest, OnlyWebAndMailAddressesReachTheDesktop)
{
    QStringList opened;
    // The handler stands in for the desktop: it records each address and reports success, so
    // nothing is opened.
    SetUrlOpenHandler([&](const QString& u) {
        opened << u;
        return true;
    });
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://www.example.com/q?s=ABC", true},
        {"https://example.com", true},
        {"mailto:someone@example.com", true},
        // Addresses a browser opens although they hold characters a strict reading refuses.
        {"http://www.example.com/q?d=v1&s=^DJI", true},
        {"http://example.com/news/a b|c.html", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    // Each accepted address reaches the handler exactly once, in a form QUrl's strict mode
    // accepts, so a space, "|" or "^" must be encoded first. A refused address never reaches it
    // and gives one message.
    for (const auto& c : cases) {
        testenv::ScriptedBoxes boxes;
        opened.clear();
        EXPECT_EQ(OpenURL(c.url), c.ok) << c.url;
        EXPECT_EQ(opened.size(), c.ok ? 1 : 0) << c.url;
        if (c.ok && !opened.isEmpty()) { EXPECT_TRUE(QUrl(opened[0], QUrl::StrictMode).isValid()) << qPrintable(opened[0]); }
        EXPECT_EQ(boxes.count(), c.ok ? 0 : 1) << c.url;
        if (!c.ok) {
            EXPECT_EQ(boxes.prompts()[0],
                      QString("Error URL open command!  You browser may not be set up to automatically open."));
        }
    }
    // The desktop refusing the address is reported the same way.
    SetUrlOpenHandler([](const QString&) { return false; });
    testenv::ScriptedBoxes boxes;
    EXPECT_FALSE(OpenURL("http://example.com"));
    EXPECT_EQ(boxes.count(), 1);
    SetUrlOpenHandler({});
}
