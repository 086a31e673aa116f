#pragma once
// The hourglass mouse pointer for the length of a scope (a page fetch, say);
// the default pointer comes back when the scope ends, also by an exception.
// Does nothing in a program without a window system.
#include <QCursor>
#include <QGuiApplication>

class BusyPointer {
public:
    BusyPointer()
        : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_active) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyPointer()
    {
        if (m_active) QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool m_active;
};
