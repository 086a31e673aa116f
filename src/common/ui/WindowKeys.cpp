#include "common/ui/WindowKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace {

bool Usable(QAbstractButton* button)
{
    return button && button->isEnabled() && button->isVisible();
}

// Sees the Return and Escape presses that no control inside the window took:
// a key a control does not use goes on to its parents and so reaches the window.
class WindowKeyFilter : public QObject {
public:
    WindowKeyFilter(QWidget* window, WindowKeyButtons buttons)
        : QObject(window), m_window(window), m_default(buttons.defaultButton), m_cancel(buttons.cancelButton)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier) return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return PressReturn();
        case Qt::Key_Escape:
            if (!Usable(m_cancel)) return false;
            m_cancel->click();
            return true;
        default: return false;
        }
    }

private:
    bool PressReturn()
    {
        // A command button with the focus is the one Return presses.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused && m_window->isAncestorOf(focused) && Usable(focused)) {
            focused->click();
            return true;
        }
        if (!Usable(m_default)) return false;
        m_default->click();
        return true;
    }

    QWidget* m_window;
    QPointer<QAbstractButton> m_default;
    QPointer<QAbstractButton> m_cancel;
};

// Ctrl+Tab and Ctrl+Shift+Tab for a window, seen before the control that has
// the focus gets them: a grid or a list that moves with Tab would keep them.
// (Shift+Tab arrives as Backtab from the window system.)
class TabKeyFilter : public QObject {
public:
    TabKeyFilter(QWidget* window, std::function<void(int)> stepTab)
        : QObject(window), m_window(window), m_stepTab(std::move(stepTab))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                               Qt::AltModifier | Qt::MetaModifier);
        int step = 0;
        if (key->key() == Qt::Key_Tab && mods == Qt::ControlModifier)
            step = 1;
        else if ((key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) &&
                 mods == (Qt::ControlModifier | Qt::ShiftModifier))
            step = -1;
        else if (key->key() == Qt::Key_Backtab && mods == Qt::ControlModifier)
            step = -1;
        if (step == 0 || static_cast<QWidget*>(watched)->window() != m_window) return false;
        m_stepTab(step);
        return true;
    }

private:
    QWidget* m_window;
    std::function<void(int)> m_stepTab;
};

} // namespace

void InstallWindowKeys(QWidget* window, WindowKeyButtons buttons)
{
    new WindowKeyFilter(window, buttons);
}

void InstallTabKeys(QWidget* window, std::function<void(int step)> stepTab)
{
    new TabKeyFilter(window, std::move(stepTab));
}

int SteppedTab(int current, int step, int count)
{
    if (count <= 0) return current;
    return ((current + step) % count + count) % count;
}

void TabLeavesTextBoxes(QWidget* window)
{
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) box->setTabChangesFocus(true);
    for (QTextEdit* box : window->findChildren<QTextEdit*>()) box->setTabChangesFocus(true);
}
