#pragma once
// The traffic window: a running transcript of what the program exchanges with
// the modem and what the mail and dial-up components report. One window per
// deliverable; it collects text while hidden and discards it when closed.
#include <QWidget>
#include <functional>
#include <memory>

#include "common/TextBox.h"
#include "common/ui/CResize.h"
#include "common/ui/TextBoxView.h"

class QPlainTextEdit;

// The window is meant to be shown (the check mark of "Show Terminal Window").
extern bool g_bShowTerminal;

class frmTerminal : public QWidget {
    Q_OBJECT
public:
    frmTerminal();
    ~frmTerminal() override;

    QPlainTextEdit* Term = nullptr;
    TextBox& box() { return m_box; }
    TextBoxView& view() { return m_view; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TextBox m_box;
    TextBoxView m_view{m_box};
    std::unique_ptr<CResize> m_resize;
};

// The differences of a library's copy: its caption, and whether closing the
// window clears g_bShowTerminal (the program's menu check mark).
void ConfigureTerminal(const QString& caption, bool closeClearsShowFlag);

// Called each time the window clears g_bShowTerminal (closed with its close
// box, unloaded, or hidden by other means), so that the menu's check mark
// follows the window. An empty function stops the calls.
void SetShowTerminalListener(std::function<void()> listener);

// The loaded window, loading it hidden when needed.
frmTerminal* LoadTerminal();
bool TerminalLoaded();
// Shows the window without waiting (loads it first).
void ShowTerminal();
// Unloads the window; its text is lost.
void UnloadTerminal();
