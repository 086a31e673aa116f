// The mail viewer: stepping through the messages, "Mailbox is empty", the
// mail-waiting flag, headers shown as written, and printing (to a PDF file,
// read back with pdftotext).
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ViewerFixtures.h"
#include "dialogs/frmMail.h"
#include "support/StartupState.h"
#include "support/TestEnv.h"

using namespace viewerfixtures;

namespace {

// Runs an external program and returns what it wrote to standard output, read as UTF-8. If the
// program does not finish within 20 seconds, or cannot be started, the result is empty, so a
// comparison of printed lines fails instead of hanging.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF file, one entry per printed line (blank lines and the
// blanks at either end of a line left out); pages are separated by "\f".
QStringList PrintedLines(const QString& pdf)
{
    QStringList lines;
    // With -layout, pdftotext keeps each printed line on one line of text, and "-" sends the text
    // to standard output. pdftotext ends each page with a form feed, so splitting on it gives one
    // chunk per page, followed by an empty chunk after the last form feed.
    const QStringList pages = RunTool("pdftotext", {"-layout", pdf, "-"}).split(QLatin1Char('\f'));
    for (int p = 0; p < pages.size(); ++p) {
        // A "\f" marker goes in only before a later page that holds text, so the empty chunk after
        // the final form feed adds none. For example, two printed pages give the lines of page 1,
        // then "\f", then the lines of page 2.
        if (p > 0 && !pages[p].trimmed().isEmpty()) lines << "\f";
        for (const QString& line : pages[p].split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
    }
    return lines;
}

// Eighty dashes: the rule that Header expects under the From, Date and Subject lines of every
// printout.
const QString kRule(80, QLatin1Char('-'));

class MailViewerTest : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        FillMail();
        pdf = testenv::MakeTempDir() + "/mail.pdf";
        // Acts as the print dialog. It records each dialog title, answers false like a cancel when
        // cancelPrint is set, and otherwise prints to a PDF file. It reads pdf when the dialog
        // opens, so a test that changes pdf before printing changes where the output goes.
        SetPrintDialogHandler([this](QPrinter& printer, const QString& title) {
            dialogs << title;
            if (cancelPrint) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
    }
    void TearDown() override
    {
        Unload(frmMail::Loaded());
        // The handler is replaced with one that captures nothing, because the SetUp handler
        // captures this and must not outlive the fixture.
        SetPrintDialogHandler([](QPrinter&, const QString&) { return false; });
        StartupState::TearDown();
    }

    // The four lines expected at the top of a printout of the message with this 1-based number,
    // the same numbering the scroll bar uses.
    QStringList Header(int message) const
    {
        const MailMessage& m = g_MailMessages[static_cast<std::size_t>(message)];
        return {"From: " + m.From, "Date: " + m.Date, "Subject: " + m.Subject, kRule};
    }

    testenv::ScriptedBoxes boxes;
    QString pdf;
    QStringList dialogs;
    bool cancelPrint = false;
};

} // namespace

TEST_F(MailViewerTest, ScrollBarStepsThroughTheMessages)
{
    frmMail* f = frmMail::ShowViewer();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Mail Viewer");
    EXPECT_FALSE(g_bMailWaiting);  // opening the viewer clears the flag
    EXPECT_EQ(f->HScroll->minimum(), 1);
    EXPECT_EQ(f->HScroll->maximum(), 3);
    EXPECT_EQ(f->HScroll->pageStep(), 3);
    EXPECT_EQ(f->HScroll->singleStep(), 1);

    // The sequence comes back to 2 after 3, so it checks a step backwards as well as forwards.
    for (int message : {1, 2, 3, 2}) {
        f->HScroll->setValue(message);
        const MailMessage& m = g_MailMessages[static_cast<std::size_t>(message)];
        EXPECT_EQ(g_iMailViewIndex, message);
        EXPECT_EQ(f->lblMessage->text(), QString("Message: %1 of 3").arg(message));
        EXPECT_EQ(f->lblFrom->text(), m.From);
        EXPECT_EQ(f->lblDate->text(), m.Date);
        EXPECT_EQ(f->lblSubject->text(), m.Subject);
        // The text box shows each CR LF of the stored text as a single newline, so the expected
        // text is converted the same way.
        EXPECT_EQ(f->txtMail->toPlainText(), QString(m.Text).replace("\r\n", "\n"));
    }
    // Numbers outside the table show nothing new.
    f->DisplayMessage(0);
    // Both 0 and 4 lie outside 1..3, so the label still names message 2, the last one the loop
    // showed.
    f->DisplayMessage(4);
    EXPECT_EQ(f->lblMessage->text(), "Message: 2 of 3");

    QTest::mouseClick(f->cmdClose, Qt::LeftButton);
    // Close only schedules the window's deletion. Flushing the DeferredDelete events destroys it,
    // so that Loaded() can report no window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmMail::Loaded(), nullptr);
    // Each opening starts at message 1.
    f = frmMail::ShowViewer();
    EXPECT_EQ(g_iMailViewIndex, 1);
    EXPECT_EQ(f->lblMessage->text(), "Message: 1 of 3");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(MailViewerTest, AnEmptyMailboxIsSaidAndNoWindowOpens)
{
    g_iMailCount = 0;
    EXPECT_EQ(frmMail::ShowViewer(), nullptr);
    EXPECT_EQ(boxes.prompts(), QStringList({"Mailbox is empty"}));
    EXPECT_EQ(frmMail::Loaded(), nullptr);
    // The viewer never opened, so nothing cleared the mail-waiting flag.
    EXPECT_TRUE(g_bMailWaiting);
}

TEST_F(MailViewerTest, ScrollRangeFollowsTheMessagesFoundUpToTheTable)
{
    struct Case {
        int found, shownCount;
    } cases[] = {{1, 1}, {100, 100}, {150, 100}};
    for (const Case& c : cases) {
        g_iMailCount = static_cast<qint16>(c.found);
        frmMail* f = frmMail::ShowViewer();
        EXPECT_EQ(g_iMailCount, c.shownCount);
        EXPECT_EQ(f->HScroll->minimum(), 1);
        EXPECT_EQ(f->HScroll->maximum(), c.shownCount);
        EXPECT_EQ(f->lblMessage->text(), QString("Message: 1 of %1").arg(c.shownCount));
        Unload(f);
    }
}

TEST_F(MailViewerTest, HeadersAreShownAsWrittenNeverAsMarkup)
{
    MailMessage& m = g_MailMessages[1];
    m.From = "<b>Boss</b> <boss@example.com>";
    m.Subject = "<a href=\"http://evil.example\">Click</a> &amp; <i>win</i>";
    frmMail* f = frmMail::ShowViewer();
    for (QLabel* label : {f->lblFrom, f->lblSubject}) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // Every character of the text takes room: no tag was taken as formatting.
        EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(label->text()) - 2);
    }
    EXPECT_EQ(f->lblSubject->text(), m.Subject);
}

TEST_F(MailViewerTest, PrintsTheHeaderAndEachLineOfTheTextShown)
{
    struct Case {
        const char* body;
        // The cases: an empty body prints only the header, a trailing CR LF adds no line, and a
        // blank middle line is left out by PrintedLines.
        QStringList printed;  // the body lines that are not blank
    } cases[] = {
        {"", {}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\n\r\ntwo", {"one", "two"}},
        {"only line", {"only line"}},
    };
    for (const Case& c : cases) {
        g_MailMessages[2].Text = c.body;
        frmMail* f = frmMail::ShowViewer();
        f->HScroll->setValue(2);
        // Removing the file first ensures that each comparison reads this case's output and not
        // the previous case's.
        QFile::remove(pdf);
        QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(PrintedLines(pdf), Header(2) + c.printed) << c.body;
        Unload(f);
    }
    // One print dialog for each of the four cases.
    EXPECT_EQ(dialogs.size(), 4);
    EXPECT_EQ(boxes.count(), 0);

    // What the text box shows, with what the user typed into it.
    frmMail* f = frmMail::ShowViewer();
    // The appended line is printed, which shows that the printout takes the text box's content.
    // The first three expected lines are message 1's text as FillMail wrote it.
    f->txtMail->setPlainText(f->txtMail->toPlainText() + "P.S. typed here");
    QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PrintedLines(pdf), Header(1) + QStringList({"Hi,", "Are we still on for lunch on Friday at noon?",
                                                          "Alice", "P.S. typed here"}));
}

TEST_F(MailViewerTest, HeaderAndTextComeFromTheMessageShown)
{
    frmMail* f = frmMail::ShowViewer();
    f->HScroll->setValue(2);
    const QStringList shown = Header(2);
    // A mail check refills the table while the viewer stays open.
    g_MailMessages[2].From = "someone.else@example.com";
    g_MailMessages[2].Subject = "A different message";
    g_MailMessages[2].Text = "Different text\r\n";
    // The table now holds other values, yet the printout keeps the header captured before the
    // change and the body the text box still shows.
    QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PrintedLines(pdf), shown + QStringList({"Bought 100 IBM at 105.25."}));
}

TEST_F(MailViewerTest, LongTextContinuesOnNewPagesAnInchBelowTheTop)
{
    QString body;
    QStringList expected = Header(1);
    for (int i = 1; i <= 150; ++i) {
        const QString line = QString("Line %1 of the long message").arg(i, 3, 10, QLatin1Char('0'));
        body += line + "\r\n";
        expected << line;
    }
    g_MailMessages[1].Text = body;
    frmMail* f = frmMail::ShowViewer();
    QTest::mouseClick(f->cmdPrint, Qt::LeftButton);

    QStringList printed = PrintedLines(pdf);
    // One page more than the number of "\f" markers.
    const auto pages = printed.count("\f") + 1;
    // 150 lines plus the four header lines cannot fit on fewer than three pages.
    EXPECT_GE(pages, 3);
    printed.removeAll("\f");
    EXPECT_EQ(printed, expected);

    // The first line of each page stands where the header's first line stands on page 1.
    const QString words = RunTool("pdftotext", {"-bbox", pdf, "-"});
    // Matches either the start of a page or a word, capturing the word's top coordinate. The first
    // word after each page tag is the top line of that page.
    const QRegularExpression pageOrWord(R"re(<page |<word xMin="[\d.]+" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    QList<double> firstTop;
    bool newPage = false;
    for (auto it = pageOrWord.globalMatch(words); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            newPage = true;
        } else if (newPage) {
            firstTop << m.captured(1).toDouble();
            newPage = false;
        }
    }
    ASSERT_EQ(firstTop.size(), pages);
    // Every later page's first line must start within one point of page 1's first header line.
    for (int p = 1; p < firstTop.size(); ++p) EXPECT_NEAR(firstTop[p], firstTop[0], 1.0) << "page " << p + 1;
}

TEST_F(MailViewerTest, CancelledPrintIsNoError)
{
    cancelPrint = true;
    frmMail* f = frmMail::ShowViewer();
    QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(boxes.count(), 0);
    // The handler declined before setting an output file, so no PDF exists.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(MailViewerTest, APrinterThatFailsIsReported)
{
    // The output folder does not exist, so the printer cannot start. The viewer reports this and
    // stays open.
    pdf = testenv::MakeTempDir() + "/no such folder/mail.pdf";
    frmMail* f = frmMail::ShowViewer();
    QTest::mouseClick(f->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(boxes.prompts(), QStringList({"The printer could not be started."}));
    EXPECT_NE(frmMail::Loaded(), nullptr);
}
