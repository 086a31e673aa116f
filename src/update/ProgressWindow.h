#pragma once
// The progress window as the communication code sees it: its step label and
// its loaded/shown state. The shell installs the real window (frmStatus); until
// it does, a windowless stand-in keeps the label and behaves the same way
// (loading it clears the cancel request), so the communication code runs and is
// tested without any window.
#include <QString>
#include <QStringList>

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Loads the window hidden when it is not loaded (which clears g_bCancelRequested).
    virtual void Load() = 0;
    // Shows it, not modal (loads it first).
    virtual void Show() = 0;
    virtual void Unload() = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool IsVisible() const = 0;
    // The step label lblStatus.
    virtual void SetStatusText(const QString& text) = 0;
    virtual QString StatusText() const = 0;
};

// The window the communication code uses now.
ProgressWindow& StatusWindow();
// Installs the real window; nullptr goes back to the windowless stand-in.
void SetStatusWindow(ProgressWindow* window);

// The windowless stand-in. It also keeps every label text it was given, in order.
class HeadlessProgressWindow : public ProgressWindow {
public:
    void Load() override;
    void Show() override;
    void Unload() override;
    bool IsLoaded() const override { return m_loaded; }
    bool IsVisible() const override { return m_visible; }
    void SetStatusText(const QString& text) override;
    QString StatusText() const override { return m_text; }

    const QStringList& History() const { return m_history; }
    void ClearHistory() { m_history.clear(); }

private:
    bool m_loaded = false;
    bool m_visible = false;
    QString m_text;
    QStringList m_history;
};

// The stand-in in use while no window is installed.
HeadlessProgressWindow& HeadlessStatusWindow();
