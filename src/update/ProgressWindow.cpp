#include "update/ProgressWindow.h"

#include "model/Global.h"

namespace {
ProgressWindow*& installed()
{
    static ProgressWindow* w = nullptr;
    return w;
}
} // namespace

HeadlessProgressWindow& HeadlessStatusWindow()
{
    static HeadlessProgressWindow w;
    return w;
}

ProgressWindow& StatusWindow()
{
    return installed() ? *installed() : HeadlessStatusWindow();
}

void SetStatusWindow(ProgressWindow* window)
{
    installed() = window;
}

void HeadlessProgressWindow::Load()
{
    // Loading twice is a no-op, so a second Load keeps the label and a cancel requested since.
    if (m_loaded) return;
    m_loaded = true;
    m_text.clear();
    g_bCancelRequested = false;
}

void HeadlessProgressWindow::Show()
{
    Load();
    m_visible = true;
}

void HeadlessProgressWindow::Unload()
{
    m_loaded = false;
    m_visible = false;
    m_text.clear();
}

void HeadlessProgressWindow::SetStatusText(const QString& text)
{
    m_text = text;
    m_history.append(text);
}
