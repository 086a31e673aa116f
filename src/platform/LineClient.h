#pragma once
// What the POP and SMTP controls share: one TCP connection that carries text
// commands and line replies, the data, close and socket-error events, and
// waits for a reply that let events run and end on a time-out, an error, a
// closed connection or the program's cancel request. Text crosses as one
// character per byte.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/PlatformExport.h"

class QTcpSocket;

class QV_PLATFORM_API LineClient : public QObject {
    Q_OBJECT
public:
    explicit LineClient(QObject* parent = nullptr);
    ~LineClient() override;

    // Seconds a connect may take, and a reply may go without a new piece
    // arriving (from its command on), before the time scale; 60 unless changed.
    void setTimeoutSeconds(double seconds) { m_timeoutSeconds = seconds; }
    double timeoutSeconds() const { return m_timeoutSeconds; }

    bool isConnected() const;
    // An operation of this control is waiting for the server. Another one asked
    // for meanwhile (from a window or timer that ran inside the wait) is refused.
    bool isBusy() const { return m_waiting; }

    // Every wait of every control ends early when this answers true (the
    // program installs its cancel request). Nothing is reported for such an end.
    static void SetAbortCheck(std::function<bool()> check);

    // Longest reply kept; a server that sends more is cut off with error 55.
    static constexpr int kMaxReplyBytes = 64 * 1024 * 1024;

    // A server's reply as it may stand in one activity line: its lines joined
    // by a blank, other control characters shown as "?", and cut to
    // kMaxReplyLineChars characters followed by "...".
    static QString ReplyLine(const QByteArray& reply);
    static constexpr int kMaxReplyLineChars = 300;

Q_SIGNALS:
    // A piece of data as it arrived.
    void DataReceived(const QString& data);
    // The connection is gone (closed by either side).
    void SocketClosed();
    // A socket error, numbered as in the socket error table (61 refused, 54 reset, ...).
    void WinsockError(int code);

protected:
    enum class ReplyKind {
        Line,       // one line
        MultiLine,  // POP: "+OK" followed by lines up to a lone "."; "-ERR" is one line
        Smtp,       // SMTP: "250-..." lines up to the one with a blank after the code
    };

    // Connects; false when it failed (the error event has been raised), was
    // cancelled, or the control is busy.
    bool openConnection(const QString& host, quint16 port);
    // Starts a new reply: forgets what is unread, sends the bytes (not while busy).
    bool sendCommand(const QByteArray& bytes);
    // Waits until the reply of the given kind is complete; false on a time-out
    // (error 60: nothing arrived for the time-out), an error, a closed
    // connection or cancel. A reply that keeps coming is bounded by
    // kMaxReplyBytes.
    bool waitReply(ReplyKind kind);
    // The reply collected since the last command.
    const QByteArray& reply() const { return m_in; }
    // Closes without waiting; the close event follows when it was connected.
    void closeConnection();
    // Sends a closing command (QUIT), waits a few seconds for its answer and
    // closes. Nothing that goes wrong meanwhile is reported: the session is over.
    // After a cancel it only closes.
    void farewell(const QByteArray& line);

    static bool ReplyComplete(const QByteArray& in, ReplyKind kind);

private:
    void onReadyRead();
    void onError(int socketError);
    void raiseError(int code);

    QTcpSocket* m_socket = nullptr;
    QByteArray m_in;
    bool m_awaiting = false;  // a command was sent and its reply is not complete
    bool m_failed = false;    // an error ended the connection or the current wait
    bool m_leaving = false;   // inside farewell(): errors are not reported
    bool m_waiting = false;   // inside a wait of this control
    double m_timeoutSeconds = 60;
    qint64 m_lastArrivalMs = 0;  // when the last piece came (MonotonicMs)
};
