#pragma once
// Starts the scripted fake modem (tests/peers/fake_modem.py) on a pseudo-terminal
// and points a port number at it through the per-user store. Stopped on destruction.
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace testenv {

class FakeModem {
public:
    // scriptJson: the modem's script (see fake_modem.py); port: the port number to map.
    explicit FakeModem(const QString& scriptJson = QStringLiteral("{}"), int port = 2);
    ~FakeModem();
    FakeModem(const FakeModem&) = delete;
    FakeModem& operator=(const FakeModem&) = delete;

    bool started() const { return !m_device.isEmpty(); }
    QString device() const { return m_device; }
    // The flow control the line has now, as the program numbers it (0 none,
    // 1 XON/XOFF, 2 RTS/CTS, 3 both); -1 when the modem does not answer.
    int lineFlowControl();
    // Every byte the program sent so far (waits until the modem has read all it was sent).
    QByteArray transcript() const;

private:
    QProcess m_process;
    QString m_device;
    QString m_transcript;
    int m_port;
};

} // namespace testenv
