/*
 * Implements the progress window and the one adapter through which the communication code reaches
 * it. A function-local static StatusFormWindow creates a frmStatus on the first Load, Show or
 * SetStatusText and forgets it when the form emits unloaded on closing, so the next step text
 * creates a new one. InstallStatusWindow hands this adapter to SetStatusWindow. The form opens at
 * its stored position, else at the bottom-right of the primary screen's free area, and corrects
 * that corner once its frame is known. Cancel sets g_bCancelRequested and the HTTP cancel flag,
 * and activating the window clears the request again.
 */
#include "shell/frmStatus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "HTTP/ICHTTP.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowKeys.h"
#include "common/ui/WindowPlace.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"
#include "update/ProgressWindow.h"

namespace {

// The real window behind the communication code's progress window.
class StatusFormWindow : public ProgressWindow {
public:
    void Load() override
    {
        // Repeated calls reuse the existing form; the unloaded connection below nulls m_form, so a
        // closed window is rebuilt on the next use.
        if (m_form) return;
        m_form = new frmStatus();
        QObject::connect(m_form.data(), &frmStatus::unloaded, [this] { m_form = nullptr; });
        m_form->Load();
    }
    void Show() override
    {
        Load();
        m_form->show();
    }
    void Unload() override
    {
        // close() runs closeEvent, which saves the position and emits unloaded; WA_DeleteOnClose
        // then deletes the form.
        if (m_form) m_form->close();
        m_form = nullptr;
    }
    bool IsLoaded() const override { return !m_form.isNull(); }
    bool IsVisible() const override { return m_form && m_form->isVisible(); }
    void SetStatusText(const QString& text) override
    {
        Load();
        m_form->lblStatus->setText(text);
    }
    QString StatusText() const override { return m_form ? m_form->lblStatus->text() : QString(); }

    frmStatus* form() const { return m_form.data(); }

private:
    QPointer<frmStatus> m_form;
};

StatusFormWindow& formWindow()
{
    // Constructed on first use; every caller shares this one adapter.
    static StatusFormWindow w;
    return w;
}

} // namespace

frmStatus::frmStatus()
{
    setObjectName("frmStatus");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Quorvane Status");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    auto* picture = new QLabel(this);
    picture->setObjectName("picStatus");
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setMinimumWidth(TwipsToPixels(3600));
    lblStatus->setWordWrap(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(lblStatus, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    adjustSize();

    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    InstallWindowKeys(this, {nullptr, cmdCancel});
}

frmStatus::~frmStatus() = default;

void frmStatus::Load()
{
    // First use: the bottom-right corner of the screen (of its part that no
    // panel or task bar covers).
    const QRect area = cornerArea();
    // The corner is computed in pixels and converted because RestoreWindowPosition takes twips:
    // with a free area 1920 wide and a frame 400 wide, left is 1920 - 400 = 1520 pixels. The frame
    // size before showing may lack the decorations, hence the later correction.
    const int cornerLeft = PixelsToTwips(area.right() + 1 - frameGeometry().width());
    const int cornerTop = PixelsToTwips(area.bottom() + 1 - frameGeometry().height());
    RestoreWindowPosition(this, QStringLiteral("Status"), cornerLeft, cornerTop);
    // An axis left at the corner is placed there again once the window
    // manager has framed the window (see showEvent).
    m_leftInCorner = x() == TwipsToPixels(cornerLeft);
    m_topInCorner = y() == TwipsToPixels(cornerTop);
    // Drops a Cancel left over from an earlier run.
    g_bCancelRequested = false;
}

QRect frmStatus::cornerArea()
{
    // The primary screen, where a window without a place opens.
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

void frmStatus::placeInCorner()
{
    const QRect frame = FrameOnScreen(this);
    const QRect area = cornerArea();
    // Only the axes still in the corner are recomputed; the other keeps the frame's reported
    // position, and nothing moves when neither changes.
    const int left = m_leftInCorner ? area.right() + 1 - frame.width() : frame.x();
    const int top = m_topInCorner ? area.bottom() + 1 - frame.height() : frame.y();
    if (left != frame.x() || top != frame.y()) PlaceWithinScreen(this, QPoint(left, top));
}

void frmStatus::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // m_framePending limits the correction to the first show, so later shows never undo a move
    // made by the user.
    if ((!m_leftInCorner && !m_topInCorner) || m_framePending) return;
    // The frame comes with the window system's first answers after the
    // window is shown: place the window then. Where the user moves it
    // afterwards it stays.
    m_framePending = true;
    WhenFramed(this, [this] { placeInCorner(); });
}

bool frmStatus::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) g_bCancelRequested = false;
    return QWidget::event(e);
}

void frmStatus::closeEvent(QCloseEvent* e)
{
    SaveWindowPlace(this, QStringLiteral("Status"), false);
    Q_EMIT unloaded();
    e->accept();
}

void frmStatus::cmdCancel_Click()
{
    g_bCancelRequested = true;
    lblStatus->setText("Cancelling");
    // g_HTTP can be null when no request object exists; then only the flag is set.
    if (g_HTTP) g_HTTP->setCancelFlag(true);  // ends a running request
}

void InstallStatusWindow()
{
    SetStatusWindow(&formWindow());
}

void UninstallStatusWindow()
{
    // Closes the form before removing the adapter so no window outlives it.
    formWindow().Unload();
    SetStatusWindow(nullptr);
}

frmStatus* StatusForm()
{
    return formWindow().form();
}
