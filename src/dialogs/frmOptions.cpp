/*
 * Builds the options window: a TabStrip above ten page widgets that share one frame rectangle,
 * with only the selected page shown, and Save and Cancel below them. Filling the pages is left to
 * LoadOptions and writing back to SaveOptions, and the window closes only when SaveOptions returns
 * true. A MinuteTimerHold kept in m_timerHold lives until closeEvent accepts. TestRunning guards
 * count the running tests; while any runs, Save and Cancel are disabled and every path to closing
 * is refused.
 */
#include "dialogs/frmOptions.h"

#include <QCloseEvent>
#include <QFont>
#include <QPointer>
#include <QPushButton>

#include "common/ui/Twips.h"
#include "common/ui/WindowKeys.h"
#include "common/ui/WindowPlace.h"
#include "dialogs/OptionsAlarmsTab.h"
#include "dialogs/OptionsConnectionTab.h"
#include "dialogs/OptionsDirectPagingTab.h"
#include "dialogs/OptionsGeneralTab.h"
#include "dialogs/OptionsLoader.h"
#include "dialogs/OptionsMailTab.h"
#include "dialogs/OptionsModemTab.h"
#include "dialogs/OptionsPagerDataTab.h"
#include "dialogs/OptionsQuoteServerTab.h"
#include "dialogs/OptionsSaver.h"
#include "dialogs/OptionsSmtpPagingTab.h"
#include "dialogs/OptionsStockNewsTab.h"
#include "dialogs/TabStrip.h"

namespace {

int px(int twips)
{
    return TwipsToPixels(twips);
}

// The inside of the window (twips).
constexpr int kWidth = 7095;
// setFixedSize uses these twips, so the window cannot be resized.
constexpr int kHeight = 6300;

struct TabCaption {
    const char* caption;
    const char* toolTip;
};
// The tabs in order; tab n shows Frame1(n - 1).
constexpr TabCaption kTabCaptions[frmOptions::kTabs] = {
    {"General", "General Options"},
    {"Quote Server", "Quote Servers"},
    {"Internet Connection", "Internet Connection Properties"},
    {"Modem", "Non-Internet Modem Settings"},
    {"Direct Paging", "Direct Paging Properties"},
    {"SMTP Paging ", "Internet Email Paging Properties"},
    {"Pager Data", "Page Data format"},
    {"Mail", "Internet Mail Properties"},
    {"Stock News", "Internet Stock News Retrieval"},
    {"Alarms", "Stock Alarm Properties"},
};

} // namespace

frmOptions* frmOptions::Loaded()
{
    return LoadedWindow<frmOptions>().data();
}

frmOptions* frmOptions::ShowOptions()
{
    return ShowLoadedWindow<frmOptions>();
}

frmOptions::frmOptions()
{
    setObjectName(QStringLiteral("frmOptions"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(px(kWidth), px(kHeight));
    // The controls are placed for a small dialog font.
    QFont small = font();
    // Applied to the window, so the child controls created after this use it as well.
    small.setPointSizeF(8);
    setFont(small);

    tbsServer = new TabStrip(this);
    tbsServer->setObjectName(QStringLiteral("tbsServer"));
    for (const TabCaption& tab : kTabCaptions)
        tbsServer->addTab(QString::fromLatin1(tab.caption), QString::fromLatin1(tab.toolTip));
    // The tabs stand on the page they show.
    tbsServer->resize(px(kFrameWidth), 1);
    // The width is set before the height hint is read, so the hint is taken at the strip's real
    // width.
    const int strip = tbsServer->sizeHint().height();
    // The strip's bottom edge meets kFrameTop, the top of the pages.
    tbsServer->setGeometry(px(kFrameLeft), px(kFrameTop) - strip, px(kFrameWidth), strip);

    General = new OptionsGeneralTab(*this);
    QuoteServers = new OptionsQuoteServerTab(*this);
    Connection = new OptionsConnectionTab(*this);
    Modem = new OptionsModemTab(*this);
    DirectPaging = new OptionsDirectPagingTab(*this);
    SmtpPaging = new OptionsSmtpPagingTab(*this);
    PagerData = new OptionsPagerDataTab(*this);
    Mail = new OptionsMailTab(*this);
    StockNews = new OptionsStockNewsTab(*this);
    Alarms = new OptionsAlarmsTab(*this);
    // The order must match kTabCaptions, because tab index i shows Frame1[i].
    Frame1 = {General, QuoteServers, Connection, Modem, DirectPaging, SmtpPaging, PagerData, Mail, StockNews, Alarms};
    // Every page is hidden here; one appears only through tbsServer_Click or ShowFrame.
    for (OptionsTab* frame : Frame1) {
        frame->setParent(this);
        frame->setGeometry(px(kFrameLeft), px(kFrameTop), px(kFrameWidth), px(kFrameHeight));
        frame->hide();
    }

    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Buttons sit 240 twips below the page bottom: 1140 + 4395 + 240 = 5775, and with a height of
    // 375 they end at 6150, inside the height of 6300.
    cmdSave->setGeometry(px(3900), px(kFrameTop + kFrameHeight + 240), px(1215), px(375));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(5280), px(kFrameTop + kFrameHeight + 240), px(1215), px(375));

    connect(tbsServer, &TabStrip::currentChanged, this, [this] { tbsServer_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    InstallWindowKeys(this, {cmdSave, cmdCancel});
    // The tab keys move the selection by step through SteppedTab over the strip's count, and the
    // currentChanged connection then shows the page.
    InstallTabKeys(this, [this](int step) {
        tbsServer->setCurrentIndex(SteppedTab(tbsServer->currentIndex(), step, tbsServer->count()));
    });
}

frmOptions::~frmOptions()
{
    ForgetLoadedWindow(this);
}

void frmOptions::Load()
{
    LoadOptions(*this);
}

void frmOptions::HoldMinuteTimer()
{
    // Only the first call creates a hold, so repeated calls keep a single hold until closeEvent.
    if (!m_timerHold) m_timerHold.emplace();
}

void frmOptions::ShowFrame(int index)
{
    // An out-of-range index, such as -1 when no tab is selected, shows nothing.
    if (index < 0 || index >= kTabs) return;
    OptionsTab* frame = Frame1[static_cast<std::size_t>(index)];
    frame->setTitle(QString());
    frame->setGeometry(px(kFrameLeft), px(kFrameTop), px(kFrameWidth), px(kFrameHeight));
    frame->setVisible(true);
}

void frmOptions::SelectTabOf(const QWidget* control)
{
    // A control that lies on no page leaves the selected tab unchanged.
    for (int i = 0; i < kTabs; ++i)
        if (Frame1[static_cast<std::size_t>(i)]->isAncestorOf(control)) tbsServer->setCurrentIndex(i);
}

void frmOptions::tbsServer_Click()
{
    // With -1 selected, every page is hidden.
    const int selected = tbsServer->currentIndex();
    for (int i = 0; i < kTabs; ++i) {
        if (i == selected)
            ShowFrame(i);
        else
            Frame1[static_cast<std::size_t>(i)]->setVisible(false);
    }
}

void frmOptions::cmdSave_Click()
{
    // Disabled buttons are not the only guard: this also refuses calls that arrive while a test
    // runs.
    if (IsTestRunning()) return;
    // When SaveOptions fails, the window stays open with its edits.
    if (SaveOptions(*this)) close();
}

void frmOptions::cmdCancel_Click()
{
    if (IsTestRunning()) return;
    close();
}

void frmOptions::closeEvent(QCloseEvent* e)
{
    if (IsTestRunning()) {
        // Refusing the close keeps the window alive while a test's waits are still using it.
        e->ignore();
        return;
    }
    // Form_Unload: the minute timer may run again (unless an update holds it).
    m_timerHold.reset();
    // Unloaded from now on: showing the options again loads a new window.
    ForgetLoadedWindow(this);
    e->accept();
}

frmOptions::TestRunning::TestRunning(frmOptions& form) : m_form(form)
{
    // Only the first of several nested guards disables the buttons.
    if (m_form.m_tests++ == 0) {
        m_form.cmdSave->setEnabled(false);
        m_form.cmdCancel->setEnabled(false);
    }
}

frmOptions::TestRunning::~TestRunning()
{
    // Only the last guard to end enables them again.
    if (--m_form.m_tests == 0) {
        m_form.cmdSave->setEnabled(true);
        m_form.cmdCancel->setEnabled(true);
    }
}
