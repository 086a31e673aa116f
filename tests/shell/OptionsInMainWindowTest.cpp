// The options dialog over the running program: while it is open the minute
// timer stands still; its Save reaches the main window's mail menu, web-button
// bar and HTTP client, and the timer runs again.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "HTTP/ICHTTP.h"
#include "ShellFixture.h"
#include "dialogs/frmOptions.h"

using namespace shelltest;

class OptionsInMainWindowTest : public RunningProgram {};

TEST_F(OptionsInMainWindowTest, SaveReachesTheMainWindowAndTheTimerRunsAgain)
{
    ASSERT_TRUE(window->tmrMinute.isActive());
    frmOptions* options = frmOptions::ShowOptions();
    EXPECT_FALSE(window->tmrMinute.isActive()) << "no scheduled update under half-edited settings";
    ASSERT_TRUE(window->picWWWButtons->isVisible());

    options->findChild<QCheckBox*>("chkWWWButtons")->setChecked(false);
    options->findChild<QCheckBox*>("chkProxy")->setChecked(true);
    options->findChild<QLineEdit*>("txtHTTPProxyAddress")->setText("10.9.8.7");
    options->findChild<QLineEdit*>("txtHTTPProxyPort")->setText("3128");
    QTest::mouseClick(options->cmdSave, Qt::LeftButton);

    EXPECT_FALSE(window->picWWWButtons->isVisible());
    EXPECT_EQ(window->mnuMail->isEnabled(), g_iQuoteService >= 1);
    ASSERT_TRUE(g_HTTP);
    EXPECT_EQ(g_HTTP->ProxyAddress(), "10.9.8.7");
    EXPECT_TRUE(g_HTTP->UseProxy());
    EXPECT_EQ(g_HTTP->HTTPPort(), 3128);
    EXPECT_EQ(User("WWWButtons"), "0");
    EXPECT_TRUE(window->tmrMinute.isActive());
    EXPECT_EQ(g_bDocumentModified, -1);
}
