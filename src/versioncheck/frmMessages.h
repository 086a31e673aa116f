#pragma once
// A message or bulletin text of the version service, in a fixed-pitch font,
// in a text box that stretches with the window.
#include <QString>
#include <QWidget>
#include <memory>

#include "common/ui/CResize.h"

class QPlainTextEdit;

class frmMessages : public QWidget {
    Q_OBJECT
public:
    frmMessages();
    ~frmMessages() override;

    // Set before showing; the text as the service sent it (one byte a character).
    void setMessage(const QString& v) { m_Message = v; }
    QString Message() const { return m_Message; }

    QPlainTextEdit* txtMessages = nullptr;

Q_SIGNALS:
    // The window was closed.
    void Unload();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();

    QString m_Message;
    std::unique_ptr<CResize> m_resize;
    bool m_loaded = false;
};
