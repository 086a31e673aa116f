#pragma once
// Keeps one control of a resizable window stretched with it: the right and
// bottom margins recorded at load stay the same after every resize, and the
// window is kept from getting smaller than a minimum. Measures are twips held
// in 32-bit integers, so large screens work too.
#include <memory>

class QObject;
class QWidget;

class CResize {
public:
    CResize();
    ~CResize();

    bool FixedWidth = false;
    bool FixedHeight = false;
    bool FixedToRight = false;   // stored only; no window uses it
    bool FixedToBottom = false;  // move the control so its bottom margin stays
    int MinFrmHeight = 0;
    int MinFrmWidth = 0;

    // Records the control's margins inside the window (call once at load).
    void GetPositions(QWidget* window, QWidget* control);
    // Applies the minimums and the margins (call from every resize but when minimised).
    void ResizeCtrl(QWidget* window, QWidget* control);
    // From now on applies them whenever the window is resized or restored
    // (never while it is minimised), for as long as this keeper lives.
    void Follow(QWidget* window, QWidget* control);
    // The usual set-up of a window whose one control fills it: the minimums,
    // height and bottom free, the margins recorded, then Follow.
    void Stretch(QWidget* window, QWidget* control, int minHeight, int minWidth);

    int rightMargin() const { return m_rightMargin; }
    int bottomMargin() const { return m_bottomMargin; }

private:
    int m_rightEdge = 0;
    int m_bottomEdge = 0;
    int m_rightMargin = 0;
    int m_bottomMargin = 0;
    std::unique_ptr<QObject> m_follower;
};
