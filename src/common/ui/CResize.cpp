/*
 * Keeps a control's right and bottom margins constant as its window resizes. GetPositions records
 * the margins in twips, and Follow attaches a Follower, owned by the keeper, that runs ResizeCtrl
 * on each resize or state change while the window is not minimised. Stretch sets the options and
 * then does both.
 */
#include "common/ui/CResize.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <exception>

#include "common/ui/Twips.h"
#include "platform/MessageBox.h"

namespace {
int tw(int px) { return PixelsToTwips(px); }
int px(int twips) { return TwipsToPixels(twips); }

// Watches the window for the keeper: a resize, or a restore from minimised.
class Follower : public QObject {
public:
    Follower(CResize* keeper, QWidget* window, QWidget* control) : m_keeper(keeper), m_window(window), m_control(control)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const bool relayout = e->type() == QEvent::Resize || e->type() == QEvent::WindowStateChange;
        // Both pointers are guarded, so a destroyed window or control simply stops the relayout.
        if (relayout && watched == m_window && m_control && !m_window->isMinimized())
            m_keeper->ResizeCtrl(m_window, m_control);
        // The event is never consumed, so the window still handles it.
        return false;
    }

private:
    CResize* m_keeper;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
};
} // namespace

CResize::CResize() = default;
CResize::~CResize() = default;

void CResize::Follow(QWidget* window, QWidget* control)
{
    // This replaces any earlier follower, so only the latest window and control are kept in step.
    m_follower = std::make_unique<Follower>(this, window, control);
}

void CResize::Stretch(QWidget* window, QWidget* control, int minHeight, int minWidth)
{
    MinFrmHeight = minHeight;
    MinFrmWidth = minWidth;
    FixedHeight = false;
    FixedToBottom = false;
    GetPositions(window, control);
    Follow(window, control);
}

void CResize::GetPositions(QWidget* window, QWidget* control)
{
    m_rightEdge = tw(control->x()) + tw(control->width());
    m_bottomEdge = tw(control->y()) + tw(control->height());
    // At 96 dpi, a 600-pixel window (9000 twips) with the control at x 8 and width 580 gives an
    // edge of 120+8700=8820 and a right margin of 180.
    m_rightMargin = tw(window->width()) - m_rightEdge;
    m_bottomMargin = tw(window->height()) - m_bottomEdge;
}

void CResize::ResizeCtrl(QWidget* window, QWidget* control)
{
    try {
        if (tw(window->height()) < MinFrmHeight) window->resize(window->width(), px(MinFrmHeight));
        if (tw(window->width()) < MinFrmWidth) window->resize(px(MinFrmWidth), window->height());
        const int winH = tw(window->height());
        const int winW = tw(window->width());
        const int ctlH = tw(control->height());
        const int ctlW = tw(control->width());
        // The control keeps its top and stretches to the recorded bottom margin. A window too
        // small for that gives 0, not a negative size.
        int newHeight = FixedHeight ? ctlH : winH - m_bottomMargin - tw(control->y());
        if (newHeight < 0) newHeight = 0;
        // Widened to 800 px (12000 twips), the width becomes 12000-180-120=11700 twips, which is
        // 780 px.
        int newWidth = FixedWidth ? ctlW : winW - m_rightMargin - tw(control->x());
        if (newWidth < 0) newWidth = 0;
        if (FixedToBottom) {
            int top = winH - m_bottomMargin - ctlH;
            if (top < 0) top = 0;
            control->move(control->x(), px(top));
        }
        control->resize(control->width(), px(newHeight));
        control->resize(px(newWidth), control->height());
    } catch (const std::exception& e) {
        // Any std::exception is shown in a message box instead of escaping the event filter.
        MsgBox(QString("CResize::ResizeCtrl: ") + e.what(), vbOKOnly);
    }
}
