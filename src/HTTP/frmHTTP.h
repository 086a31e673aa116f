#pragma once
// The hidden host of one CHTTP's transport: turns the transport's events into
// the flags the request loop polls, and writes every event as a line into the
// library's traffic window ("HTTP Data").
#include <QObject>
#include <QString>
#include <QStringList>

#include "HTTP/HttpTransport.h"

class TextBox;

class frmHTTP : public QObject {
    Q_OBJECT
public:
    explicit frmHTTP(QObject* parent = nullptr);
    ~frmHTTP() override;

    HttpTransport* CIHTTP1 = nullptr;

    bool ServerConnection() const { return m_serverConnection; }
    // Reading it also takes the connection as ended (ServerConnection false).
    bool SocketClosed();
    void setSocketClosed(bool v) { m_socketClosed = v; }
    bool WinsockError() const { return m_winsockError; }
    void setWinsockError(bool v) { m_winsockError = v; }
    bool FileClosed() const { return m_fileClosed; }
    QString Data() const { return m_data.join(QString()); }

    // Appends data to a traffic text box (backspaces applied, lines ended CR LF).
    static void showdata(TextBox& box, const QString& data);

Q_SIGNALS:
    // A socket error line, for CHTTP to pass on as HTTPError.
    void WSError(const QString& sMessage);

private:
    // The traffic window's text box (loaded when needed), or null without windows.
    TextBox* trafficBox();
    void traffic(const QString& line);
    void onConnected();
    void onError(int code);
    void onSocketClosed();
    void onConnectionClosed();
    void onFileClosed();
    void onDataArrival(const QString& data, int length);

    bool m_serverConnection = false;
    bool m_socketClosed = false;
    bool m_winsockError = false;
    bool m_fileClosed = false;
    QStringList m_data; // the pieces as they came (joined when read)
};
