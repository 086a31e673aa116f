#pragma once
// The main window's "Current Settings" frame (Frame2): the quote service, the
// paging road, the connection and what the mail check does, as four short
// texts. A double click on the frame or on any of its values asks for the
// options dialog.
#include <QGroupBox>
#include <QString>

class QLabel;

// The four texts of the frame for the settings as they are now.
struct SettingsTexts {
    QString server;
    QString paging;
    QString connection;
    QString email;
};
// Raises RuntimeError 9 when g_iQuoteService names no row of the quote-service table.
SettingsTexts CurrentSettingsTexts();

class SettingsFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit SettingsFrame(QWidget* parent = nullptr);

    // Sets the labels in the order server, paging, connection, e-mail.
    void Show(const SettingsTexts& texts);

    QLabel* lblServer = nullptr;
    QLabel* lblPaging = nullptr;
    QLabel* lblConnection = nullptr;
    QLabel* lblEmail = nullptr;

Q_SIGNALS:
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
