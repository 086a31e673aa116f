/*
 * Builds and runs the Mail Viewer window, a fixed-size layout in twips with header labels, a text
 * box, a horizontal scroll bar and Print and Close buttons. Load clamps the message count to the
 * table, sets the scroll bar to run from 1 to that count and shows message 1. Each change of the
 * bar stores the new number in g_iMailViewIndex and calls DisplayMessage, which copies one row of
 * g_MailMessages into the labels and the text box. Printing reads the header back from those
 * labels and the body from the text box, so it prints what is on screen.
 */
#include "dialogs/frmMail.h"

#include <QFont>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <exception>
#include <stdexcept>

#include "common/ui/Twips.h"
#include "common/ui/WindowPlace.h"
#include "common/ui/WindowKeys.h"
#include "dialogs/DialogControls.h"
#include "model/Global.h"
#include "platform/MessageBox.h"

qint16 g_iMailViewIndex = 0;

namespace {

int px(int twips) { return TwipsToPixels(twips); }

// The inside of the window (twips); it keeps this size.
constexpr int kWidth = 7470;
constexpr int kHeight = 6060;

// The height of a header line (twips).
constexpr int kLabelHeight = 252;

// Mail headers are shown as written (dlg::Label never takes markup): a sender
// or subject may hold some.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    // Every header line gets the same height, kLabelHeight, and left, top and width are in twips
    // like it, relative to the parent given (the frame for the three header pairs).
    return dlg::Label(parent, name, text, left, top, width, kLabelHeight);
}

} // namespace

frmMail* frmMail::Loaded()
{
    return LoadedWindow<frmMail>().data();
}

frmMail* frmMail::ShowViewer()
{
    // A count of zero or below opens no window and returns nullptr.
    if (g_iMailCount < 1) {
        MsgBox(QStringLiteral("Mailbox is empty"));
        return nullptr;
    }
    return ShowLoadedWindow<frmMail>();
}

frmMail::frmMail()
{
    setObjectName(QStringLiteral("frmMail"));
    // Closing deletes the window, and the destructor then removes it from the loaded-window
    // record.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Mail Viewer"));
    setFixedSize(px(kWidth), px(kHeight));
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(px(60), px(60), px(7350), px(1200));
    Label1 = MakeLabel(frame, "Label1", QStringLiteral("From:"), 240, 180, 1300);
    lblFrom = MakeLabel(frame, "lblFrom", QString(), 1620, 180, 5600);
    Label2 = MakeLabel(frame, "Label2", QStringLiteral("Date Sent:"), 240, 480, 1300);
    lblDate = MakeLabel(frame, "lblDate", QString(), 1620, 480, 5600);
    Label6 = MakeLabel(frame, "Label6", QStringLiteral("Subject:"), 240, 780, 1300);
    lblSubject = MakeLabel(frame, "lblSubject", QString(), 1620, 780, 5600);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Message Body:"), 60, 1620, 3000);
    txtMail = new QPlainTextEdit(this);
    txtMail->setObjectName(QStringLiteral("txtMail"));
    txtMail->setGeometry(px(60), px(1920), px(7350), px(2952));
    txtMail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    HScroll->setGeometry(px(2340), px(4980), px(2712), px(252));
    lblMessage = MakeLabel(this, "lblMessage", QString(), 2760, 5280, 2400);
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setGeometry(px(2520), px(5580), px(1215), px(375));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(px(4080), px(5580), px(1215), px(375));
    // Arial goes only to the labels and the text box; the buttons and the scroll bar keep the
    // default font.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(lblFrom), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(lblDate), static_cast<QWidget*>(Label6),
                       static_cast<QWidget*>(lblSubject), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(txtMail), static_cast<QWidget*>(lblMessage)})
        w->setFont(arial);

    // valueChanged fires for each arrow step, drag or page click, so the shown message follows the
    // bar as it moves; Load holds the signal back while it sets the bar up.
    connect(HScroll, &QScrollBar::valueChanged, this, [this] { HScroll_Change(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    TabLeavesTextBoxes(this);
    InstallWindowKeys(this, {nullptr, cmdClose});
}

frmMail::~frmMail()
{
    ForgetLoadedWindow(this);
}

void frmMail::Load()
{
    const QSize screen = ScreenTwips();
    // The window is centred across the screen and placed a third of the way down. For example, a
    // 15360-twip-wide screen and a 7470-twip-wide window give a left edge of (15360 - 7470) / 2 =
    // 3945 twips, converted to pixels only after the arithmetic.
    move(px((screen.width() - WidthTwips(this)) / 2), px((screen.height() - HeightTwips(this)) / 3));
    // The mail table holds 100 messages.
    if (g_iMailCount > kMailRows - 1) g_iMailCount = kMailRows - 1;
    {
        // Signals are blocked so that changing the range and value does not run HScroll_Change
        // mid-setup; message 1 is shown once, by the explicit call below.
        const QSignalBlocker quiet(HScroll);
        // With no messages the range is still 1 to 1, so the bar never gets an empty range. A page
        // step of 3 moves three messages per click in the trough.
        HScroll->setRange(1, qMax<int>(g_iMailCount, 1));
        HScroll->setPageStep(3);
        HScroll->setSingleStep(1);
        HScroll->setValue(1);
    }
    g_iMailViewIndex = 1;
    DisplayMessage(1);
    g_bMailWaiting = false;
}

void frmMail::DisplayMessage(qint16 index)
{
    // Messages are numbered from 1, so position 0 of g_MailMessages is never shown. The index must
    // lie within both the count and the table: index 5 with a count of 4 does nothing and leaves
    // the previous message on screen.
    if (index < 1 || index > g_iMailCount || index >= kMailRows) return;
    lblMessage->setText(QStringLiteral("Message: %1 of %2").arg(index).arg(g_iMailCount));
    const MailMessage& m = g_MailMessages[static_cast<std::size_t>(index)];
    lblDate->setText(m.Date);
    lblFrom->setText(m.From);
    lblSubject->setText(m.Subject);
    txtMail->setPlainText(m.Text);
}

void frmMail::HScroll_Change()
{
    g_iMailViewIndex = static_cast<qint16>(HScroll->value());
    DisplayMessage(g_iMailViewIndex);
}

void frmMail::cmdClose_Click()
{
    close();
}

void frmMail::cmdPrint_Click()
{
    QPrinter printer;
    printer.setCopyCount(1);
    // Cancelling the dialog prints nothing; it is the user's choice, not an error.
    if (!PrintDialog(printer, QStringLiteral("Print"))) return;
    const QString failure = PrintMessage(printer);
    // Only a failure reaches the user; an empty string means the job went out.
    if (!failure.isEmpty()) MsgBox(failure);
}

QString frmMail::PrintMessage(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("The printer could not be started.");
    try {
        QFont font(QStringLiteral("Courier"), 10);
        font.setStyleHint(QFont::TypeWriter);
        painter.setFont(font);
        // The metrics are taken for the printer device, so ascent and line spacing are in printer
        // dots, the same units as resolution() and the page rectangle.
        const QFontMetricsF metrics(painter.font(), &printer);
        // This is one inch in printer dots. The left margin is half of it, the first line starts
        // one inch down, and a page ends when less than an inch is left. At 600 dpi with a
        // 6000-dot printable height, the break comes once y passes 5400.
        const double inch = printer.resolution();
        const double printable = printer.pageLayout().paintRectPixels(printer.resolution()).height();
        const double left = inch / 2;
        double y = inch;
        auto printLine = [&](const QString& text) {
            // drawText places text on its baseline, so the ascent is added to put the top of the
            // line at y.
            painter.drawText(QPointF(left, y + metrics.ascent()), text);
            y += metrics.lineSpacing();
        };

        // The field names are padded to the same width so the colons line up in the fixed-pitch
        // font.
        printLine(QStringLiteral("   From: ") + lblFrom->text());
        printLine(QStringLiteral("   Date: ") + lblDate->text());
        printLine(QStringLiteral("Subject: ") + lblSubject->text());
        printLine(QString(80, QLatin1Char('-')));

        // One printed line per line of the text box; long lines are not wrapped.
        const QString body = txtMail->toPlainText();
        qsizetype pos = 0;
        // The body is split on '\n' by hand. An empty body prints no body lines, two newlines in a
        // row print a blank line, and a final newline adds no extra line because pos then reaches
        // the end.
        while (pos < body.size()) {
            const qsizetype end = body.indexOf(QLatin1Char('\n'), pos);
            const QString piece = end < 0 ? body.mid(pos) : body.mid(pos, end - pos);
            if (printable - y < inch) {
                if (!printer.newPage()) throw std::runtime_error("The printer could not start a new page.");
                // Each new page restarts at 0, and the step below moves it one inch down. On the
                // first page y is already past an inch after the header, so no space is added
                // there.
                y = 0;
            }
            if (y < inch) y += inch;
            printLine(piece);
            pos = end < 0 ? body.size() : end + 1;
        }
        // end() finishes the job, and its failure is reported like any other.
        if (!painter.end()) return QStringLiteral("The message could not be printed.");
    } catch (const std::exception& e) {
        // The painter is ended before returning, so the partly drawn job is closed.
        painter.end();
        return QString::fromUtf8(e.what());
    }
    return QString();
}
