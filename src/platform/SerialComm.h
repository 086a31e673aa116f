#pragma once
// The serial modem line. The program addresses ports by number (1 to 8); each
// number maps to a device through the per-user value "COM<n>" in the section
// "Settings" (default /dev/ttyS<n-1>). The line carries bytes; reading is done by
// polling inside waits that let events run (received bytes are collected while
// events are processed).
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/PlatformExport.h"

class QSerialPort;

// Error numbers of the serial line.
enum CommErrorNumber : int {
    kCommErrInvalidValue = 380,       // a settings text or handshaking value that makes no sense
    kCommErrInvalidPort = 8002,       // a port number outside 1 to 8
    kCommErrPortAlreadyOpen = 8005,   // the port number cannot change while the port is open
    kCommErrPortNotOpen = 8012,       // reading or writing a closed port
    kCommErrPortUnavailable = 8013,   // the device cannot be opened (missing, in use, no permission)
    kCommErrWriteFailed = 8020,       // the device refused the bytes
};

class QV_PLATFORM_API CommError : public std::runtime_error {
public:
    CommError(int number, const QString& text);
    int number() const { return m_number; }
    const QString& text() const { return m_text; }

private:
    int m_number;
    QString m_text;
};

// Handshaking values as the program stores them.
enum CommHandshaking : int { kHandshakeNone = 0, kHandshakeXonXoff = 1, kHandshakeRtsCts = 2, kHandshakeBoth = 3 };

class QV_PLATFORM_API SerialComm {
public:
    SerialComm();
    ~SerialComm();
    SerialComm(const SerialComm&) = delete;
    SerialComm& operator=(const SerialComm&) = delete;

    // Port number 1 to 8; refused while the port is open.
    void setCommPort(int port);
    int commPort() const { return m_port; }

    // "baud,parity,data,stop", for example "9600,E,7,1" (parity N, E, O, M or S;
    // data bits 5 to 8; stop bits 1, 1.5 or 2). Applied at once when open.
    void setSettings(const QString& settings);
    QString settings() const { return m_settings; }

    // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both; applied at once when open, and at every open.
    void setHandshaking(int value);
    int handshaking() const { return m_handshaking; }

    // Raise DTR when the port opens. A device without modem lines (a pseudo-terminal)
    // ignores it.
    void setDTREnable(bool on);
    bool dtrEnable() const { return m_dtr; }

    // Opens (CommError kCommErrPortUnavailable when the device cannot be opened)
    // or closes the port. Closing a closed port does nothing.
    void setPortOpen(bool open);
    bool portOpen() const;

    // Received bytes waiting to be read.
    int inBufferCount() const;
    // Discards everything received and not yet read.
    void clearInBuffer();
    // Reads and removes every waiting byte.
    QByteArray input();
    // Writes the bytes and waits, letting events run, until the device has
    // taken them (so that a pause that follows is a pause on the line), at
    // most 2 seconds (scaled by the time scale), or until cancelled() is true.
    // Bytes still waiting then (a line held by flow control) go out later.
    void output(const QByteArray& bytes, const std::function<bool()>& cancelled = {});

    // The device the port number maps to.
    static QString DevicePath(int port);
    // The device now chosen by the port number.
    QString deviceName() const { return DevicePath(m_port); }

private:
    void applySettings();
    void applyHandshaking();

    std::unique_ptr<QSerialPort> m_serial;
    int m_port = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_handshaking = 0;
    bool m_dtr = false;
};
