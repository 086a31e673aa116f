#pragma once
// The hidden host of one CHTTP's transport: turns the transport's events into
// the flags the request loop polls, and writes every event as a line into the
// library's traffic window ("HTTP Data").
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "HTTP/HttpTransport.h"

class QTimer;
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
    // Writes the traffic that waits into the window, in its order.
    void writePendingTraffic();

    bool m_serverConnection = false;
    bool m_socketClosed = false;
    bool m_winsockError = false;
    bool m_fileClosed = false;
    QStringList m_data; // the pieces as they came (joined when read)

    // Traffic not yet in the window. A received page's echo (and whatever
    // follows it) is written once the next request has gone out, while its
    // answer is awaited, or after a moment when none follows, so that a run
    // of requests does not wait for it.
    struct PendingTraffic {
        QString text;
        bool piece; // received data (echoed), not a line
    };
    std::vector<PendingTraffic> m_pending;
    QTimer* m_pendingTimer = nullptr;
};
