#include "platform/SerialComm.h"

#include <QSerialPort>
#include <QStringList>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"

namespace {

struct LineSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Reads "baud,parity,data,stop"; false when any part makes no sense.
bool parseSettings(const QString& text, LineSettings& out)
{
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0) return false;
    out.baud = baud;

    const QString p = parts[1].trimmed().toUpper();
    if (p == "N") out.parity = QSerialPort::NoParity;
    else if (p == "E") out.parity = QSerialPort::EvenParity;
    else if (p == "O") out.parity = QSerialPort::OddParity;
    else if (p == "M") out.parity = QSerialPort::MarkParity;
    else if (p == "S") out.parity = QSerialPort::SpaceParity;
    else return false;

    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8) return false;
    out.dataBits = static_cast<QSerialPort::DataBits>(data);

    const QString s = parts[3].trimmed();
    if (s == "1") out.stopBits = QSerialPort::OneStop;
    else if (s == "1.5") out.stopBits = QSerialPort::OneAndHalfStop;
    else if (s == "2") out.stopBits = QSerialPort::TwoStop;
    else return false;
    return true;
}

// Pseudo-terminal slaves (the test modem) keep 8 data bits without parity
// whatever is asked; that is not a failure of the line.
bool isPseudoTerminal(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned m = major(st.st_rdev);
    return m >= 136 && m <= 143;
}

// The device has gone away under an open port (a USB modem unplugged, the far end
// of a pseudo-terminal closed): the line reports a hang-up.
bool deviceGone(int fd)
{
    if (fd < 0) return false;
    pollfd p {fd, 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The longest a write waits for the device to take its bytes.
constexpr double kWriteWaitSeconds = 2.0;

[[noreturn]] void raise(int number, const QString& text)
{
    throw CommError(number, text);
}

} // namespace

CommError::CommError(int number, const QString& text)
    : std::runtime_error(text.toStdString()), m_number(number), m_text(text)
{
}

SerialComm::SerialComm() : m_serial(std::make_unique<QSerialPort>())
{
    // A device that has gone away stays readable for ever and every read fails: left
    // open, it would wake every wait at once and keep a core busy until the wait ends.
    // Close it (on the next turn of the event loop, outside the serial class's own
    // handler); later reads see nothing and writes fail with "port not open".
    QObject::connect(
        m_serial.get(), &QSerialPort::errorOccurred, m_serial.get(),
        [this] {
            if (m_serial->isOpen() && deviceGone(static_cast<int>(m_serial->handle()))) m_serial->close();
        },
        Qt::QueuedConnection);
}

SerialComm::~SerialComm()
{
    if (m_serial->isOpen()) m_serial->close();
}

QString SerialComm::DevicePath(int port)
{
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(port - 1);
    const QString v = GetSetting(AppTitle(), "Settings", QStringLiteral("COM%1").arg(port), fallback).trimmed();
    return v.isEmpty() ? fallback : v;
}

void SerialComm::setCommPort(int port)
{
    if (port < 1 || port > 8) raise(kCommErrInvalidPort, "Invalid port number");
    if (portOpen()) raise(kCommErrPortAlreadyOpen, "Port already open");
    m_port = port;
}

void SerialComm::setSettings(const QString& settings)
{
    LineSettings ls;
    if (!parseSettings(settings, ls)) raise(kCommErrInvalidValue, "Invalid property value");
    m_settings = settings;
    if (portOpen()) applySettings();
}

void SerialComm::setHandshaking(int value)
{
    if (value < kHandshakeNone || value > kHandshakeBoth) raise(kCommErrInvalidValue, "Invalid property value");
    m_handshaking = value;
    if (portOpen()) applyHandshaking();
}

void SerialComm::setDTREnable(bool on)
{
    m_dtr = on;
    // A pseudo-terminal has no modem lines: the refusal is not an error here.
    if (portOpen()) m_serial->setDataTerminalReady(on);
}

bool SerialComm::portOpen() const
{
    return m_serial->isOpen();
}

void SerialComm::setPortOpen(bool open)
{
    if (!open) {
        if (m_serial->isOpen()) {
            m_serial->flush();
            m_serial->close();
        }
        return;
    }
    if (m_serial->isOpen()) raise(kCommErrPortAlreadyOpen, "Port already open");
    const QString device = deviceName();
    m_serial->setPortName(device);
    if (!m_serial->open(QIODevice::ReadWrite)) {
        const QString why = m_serial->errorString();
        m_serial->clearError();
        raise(kCommErrPortUnavailable, QStringLiteral("Port %1 (%2) cannot be opened: %3").arg(m_port).arg(device, why));
    }
    try {
        applySettings();
        applyHandshaking();
    } catch (...) {
        m_serial->close();
        throw;
    }
    if (m_dtr) m_serial->setDataTerminalReady(true);
    m_serial->clearError();
}

void SerialComm::applySettings()
{
    LineSettings ls;
    parseSettings(m_settings, ls);
    // A pseudo-terminal accepts these; a real device refusing one is reported.
    m_serial->clearError();
    bool ok = m_serial->setBaudRate(ls.baud);
    ok = m_serial->setParity(ls.parity) && ok;
    ok = m_serial->setDataBits(ls.dataBits) && ok;
    ok = m_serial->setStopBits(ls.stopBits) && ok;
    if (!ok && isPseudoTerminal(static_cast<int>(m_serial->handle()))) ok = true;
    if (!ok) {
        const QString why = m_serial->errorString();
        m_serial->clearError();
        raise(kCommErrInvalidValue, "Invalid property value: " + why);
    }
}

void SerialComm::applyHandshaking()
{
    QSerialPort::FlowControl fc = QSerialPort::NoFlowControl;
    if (m_handshaking == kHandshakeXonXoff) fc = QSerialPort::SoftwareControl;
    else if (m_handshaking == kHandshakeRtsCts || m_handshaking == kHandshakeBoth) fc = QSerialPort::HardwareControl;
    m_serial->setFlowControl(fc);
    m_serial->clearError();
    if (m_handshaking == kHandshakeBoth) {
        // The serial class knows one kind at a time: add XON/XOFF to RTS/CTS directly.
        const int fd = static_cast<int>(m_serial->handle());
        termios t {};
        if (fd >= 0 && ::tcgetattr(fd, &t) == 0) {
            t.c_iflag |= IXON | IXOFF;
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
}

int SerialComm::inBufferCount() const
{
    if (!m_serial->isOpen()) return 0;
    return static_cast<int>(m_serial->bytesAvailable());
}

void SerialComm::clearInBuffer()
{
    if (!m_serial->isOpen()) return;
    m_serial->clear(QSerialPort::Input);
    m_serial->readAll();
    m_serial->clearError();
}

QByteArray SerialComm::input()
{
    if (!m_serial->isOpen()) raise(kCommErrPortNotOpen, "Operation valid only when the port is open");
    return m_serial->readAll();
}

void SerialComm::output(const QByteArray& bytes, const std::function<bool()>& cancelled)
{
    if (!m_serial->isOpen()) raise(kCommErrPortNotOpen, "Operation valid only when the port is open");
    if (bytes.isEmpty()) return;
    if (m_serial->write(bytes) != bytes.size()) {
        const QString why = m_serial->errorString();
        m_serial->clearError();
        raise(kCommErrWriteFailed, "Write to the port failed: " + why);
    }
    // Hand the bytes to the device now, so that a pause that follows is a pause
    // on the line. What it does not take at once (flow control holding the
    // line) goes out from the event loop; the wait lets every window and the
    // Cancel button run meanwhile.
    m_serial->flush();
    if (m_serial->bytesToWrite() == 0) return;
    WaitUntil(MonotonicMs() + ScaledMs(kWriteWaitSeconds), [&] {
        return !m_serial->isOpen() || m_serial->bytesToWrite() == 0 || (cancelled && cancelled());
    });
}
