// The README's worked example of a quote source, followed as it stands: its
// page, its server.dat line and its servers.dat definition are taken from
// README.md, put into a new program folder where the README says, the page
// served by the local HTTP server at the README's address, the service chosen
// in the options and an update run from the toolbar. So the README and the
// program cannot part without this test failing.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

#include "ShellFixture.h"
#include "dialogs/OptionsQuoteServerTab.h"
#include "dialogs/frmOptions.h"
#include "model/Quotes.h"
#include "support/ActivityLines.h"
#include "support/LocalHttpServer.h"
#include "update/QuoteSites.h"

using namespace shelltest;

namespace {

QString ReadmeText()
{
    QFile f(QDir::cleanPath(testenv::PeersDir() + "/../../README.md"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// The fenced code block that follows the line "<!-- example <name> -->",
// without the indentation of its fence.
QString ExampleBlock(const QString& readme, const QString& name)
{
    const QStringList lines = readme.split('\n');
    const qsizetype marker = lines.indexOf(QRegularExpression("^\\s*<!-- example " + QRegularExpression::escape(name) + " -->\\s*$"));
    if (marker < 0 || marker + 1 >= lines.size()) return QString();
    const QString fence = lines[marker + 1];
    const qsizetype indent = fence.indexOf("```");
    if (indent < 0) return QString();
    QStringList body;
    for (qsizetype i = marker + 2; i < lines.size(); ++i) {
        if (lines[i].trimmed() == "```") return body.join('\n');
        body << lines[i].mid(indent);
    }
    return QString();
}

// The README's running text with every run of white space made one blank, so
// that sentences can be matched across its line breaks.
QString Prose(const QString& readme)
{
    return QString(readme).replace(QRegularExpression("\\s+"), " ");
}

// The first capture of pattern in text (empty when it does not match).
QString Capture(const QString& text, const QString& pattern)
{
    return QRegularExpression(pattern).match(text).captured(1);
}

// A program file's text as lines, without their line ends, and back.
QStringList LinesOf(const QByteArray& bytes)
{
    QString text = QString::fromLatin1(bytes);
    text.replace("\r\n", "\n");
    if (text.endsWith('\n')) text.chop(1);
    return text.split('\n');
}

QByteArray TextOf(const QStringList& lines)
{
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

// Replaces the line that begins with start, and count - 1 lines after it, by
// the lines of replacement. False when no line begins so.
bool ReplaceLines(QStringList& lines, const QString& start, qsizetype count, const QString& replacement)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(start)) continue;
        if (i + count > lines.size()) return false;
        lines.remove(i, count);
        const QStringList add = replacement.split('\n');
        for (qsizetype k = 0; k < add.size(); ++k) lines.insert(i + k, add[k]);
        return true;
    }
    return false;
}

class ReadmeQuoteSource : public FreshStart {};

TEST_F(ReadmeQuoteSource, WorkedExampleFetchesAQuote)
{
    const QString readme = ReadmeText();
    ASSERT_FALSE(readme.isEmpty()) << "README.md not found";
    const QString prose = Prose(readme);
    const QString page = ExampleBlock(readme, "page");
    const QString serviceLine = ExampleBlock(readme, "server.dat");
    const QString definition = ExampleBlock(readme, "servers.dat");
    ASSERT_FALSE(page.isEmpty());
    ASSERT_EQ(serviceLine.count('\n'), 0) << "one server.dat line";
    ASSERT_EQ(definition.count('\n'), 5) << "six servers.dat lines";

    // What the README's steps name: the lines to replace, the page file (the
    // ticker), the served folder, and the service to choose.
    const QString serviceLineStart = Capture(prose, "In `server.dat`, replace .*? the one that begins `([^`]+)`");
    const QString definitionStart = Capture(prose, "In `servers.dat`, replace the six lines .*? begins `([^`]+)`");
    const QString ticker = Capture(prose, "Save this page as the file `([^`]+)`");
    const QString pageAddress = Capture(prose, "The page of \\S+ is now `([^`]+)`");
    const QString serviceName = Capture(serviceLine, "^\"([^\"]+)\"");
    const QString address = Capture(definition, "^\"[^\"]*\",\\d+,\"([^\"]+)\"");
    ASSERT_FALSE(serviceLineStart.isEmpty());
    ASSERT_FALSE(definitionStart.isEmpty());
    ASSERT_FALSE(ticker.isEmpty());
    ASSERT_EQ(pageAddress, address + ticker) << "the definition's address followed by the ticker is the page";
    EXPECT_TRUE(prose.contains("choose \"" + serviceName + "\" as the \"Default Stock Server\""));
    EXPECT_TRUE(prose.contains("type `" + ticker + "` as the \"Ticker Symbol\""));

    // The page, served by the local server at the README's path; the
    // README's host and port stand for the local server's.
    testenv::LocalHttpServer& server = testenv::SharedHttpServer();
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.reset());
    const QString readmeSite = Capture(address, "^(http://[^/]+)");
    const QString site = server.url(QString());
    const QString path = address.mid(readmeSite.size()) + ticker;
    ASSERT_TRUE(server.script(QJsonObject{
        {path, QJsonObject{{"status", "HTTP/1.1 200 OK"}, {"headers", QJsonArray{"Content-Type: text/html"}}, {"body", page}}}}));

    // A new user's program folder with the shipped files, the two lines
    // replaced as the README says.
    ASSERT_TRUE(InitAppPath());
    QStringList list = LinesOf(ReadFile(folder + "/server.dat"));
    ASSERT_TRUE(ReplaceLines(list, serviceLineStart, 1, serviceLine));
    ASSERT_NO_FATAL_FAILURE(WriteProgramFile("server.dat", TextOf(list)));
    QStringList definitions = LinesOf(ReadFile(folder + "/servers.dat"));
    ASSERT_TRUE(ReplaceLines(definitions, definitionStart, 6, QString(definition).replace(readmeSite, site)));
    ASSERT_NO_FATAL_FAILURE(WriteProgramFile("servers.dat", TextOf(definitions)));

    // The index and headline sites as the README sets them. The update would
    // also check for a newer version and the mailbox: both are off here, so
    // that nothing is asked of any host but the local one.
    const QString settingsBlock = ExampleBlock(readme, "settings");
    for (const QString& line : settingsBlock.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) SaveSetting(AppTitle(), "Settings", line.left(eq), line.mid(eq + 1).replace(readmeSite, site));
    }
    EXPECT_EQ(GetSetting(AppTitle(), "Settings", kIndexSiteKey, ""), site);
    EXPECT_EQ(GetSetting(AppTitle(), "Settings", kQuoteSiteKey, ""), site);
    SaveSetting(AppTitle(), "Settings", "CheckUpdates", "False");
    SaveSetting(AppTitle(), "Settings", "CheckMail", "0");

    // Start the program with the shipped startup document.
    auto window = std::make_unique<frmMain>();
    ASSERT_TRUE(window->Load());
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));

    // Settings > Options, tab "Quote Server": choose the service, Save.
    window->ShowOptions();
    frmOptions* options = frmOptions::Loaded();
    ASSERT_TRUE(options);
    QComboBox* services = options->QuoteServers->cmbQSService;
    const int line = services->findText(serviceName);
    ASSERT_GE(line, 0) << "the service is not in the list";
    services->setCurrentIndex(line);
    QTest::mouseClick(options->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(frmOptions::Loaded() && frmOptions::Loaded()->isVisible()) << qPrintable(boxes.prompts().join('\n'));
    EXPECT_EQ(g_QuoteServices[static_cast<std::size_t>(g_iQuoteService)].Name, serviceName);

    // Edit > Portfolio..., Add: the ticker with the "Default" quote server.
    PortfolioEntry& entry = g_Portfolio[0];
    entry = PortfolioEntry{};
    entry.Ticker = ticker;
    entry.ServerID = g_iQuoteService;
    entry.Digits = 2;
    g_iPortfolioCount = 1;

    // "Update quotes now".
    StatusBox().setText(QString());
    QTest::mouseClick(window->tlbMain->widgetForAction(window->ToolbarButton("update")), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_TRUE(server.targets().contains(path)) << qPrintable(server.targets().join(' '));
    const QStringList activity = testenv::ActivityLines();
    EXPECT_TRUE(activity.contains("Internet: Quotes Retrieved")) << qPrintable(activity.join('\n'));
    const auto quote = g_StockQuotes.Item(ticker);
    ASSERT_TRUE(quote) << qPrintable(activity.join('\n'));
    // As the README's last step says.
    EXPECT_TRUE(prose.contains("lists " + ticker + " with the last price " + quote->Last() + " and the change " +
                               quote->Change()))
        << qPrintable(quote->Last() + " " + quote->Change());
    EXPECT_EQ(quote->Last(), "12.34");
    EXPECT_EQ(quote->Name(), "Acme Corporation");
    window.reset();
}

} // namespace
